// Option texts of the settings forms. A field shows the text whose index is
// its value.
#pragma once

#include "settings/paper_sizes.h"  // the paper sizes' labels

extern const char* const opt_page_coords[2];
extern const char* const opt_off_on[2];
extern const char* const opt_disabled_enabled[2];
extern const char* const opt_one_two[2];
extern const char* const opt_six_eight[2];
extern const char* const opt_three_two[2];
extern const char* const opt_stop_continue[2];
extern const char* const opt_font_source[4];
// "  1 " to " 256": the numbers 1 to 256 in four cells.
extern const char* const* const opt_numbers;
extern const char* const opt_modes[4];
extern const char* const opt_honor_ignore[2];
extern const char* const opt_tray_definition[2];
extern const char* const opt_orientation[2];
extern const char* const opt_paper_source[5];
// A choice and the code the printer gets for it.
struct coded_option {
    const char* label;
    int code;
};
// The idle-time fonts' typefaces, rotations and character ranges.
extern const coded_option idle_typefaces[17];
extern const coded_option idle_rotations[4];
extern const coded_option idle_char_ranges[3];
// The HP default symbol sets, Roman-8 last.
constexpr int SYMBOL_SETS = 21;
extern const coded_option symbol_sets[SYMBOL_SETS];
// Their labels, as the choice fields show them.
extern const char* const* const opt_typeface;
extern const char* const* const opt_rotation;
extern const char* const* const opt_char_range;
extern const char* const* const opt_symbol_set;
