#include "settings/form_options.h"

#include <array>
#include <cstddef>
#include <utility>

const char* const opt_page_coords[2] = {"Print Page", "Whole Page"};
const char* const opt_off_on[2] = {"OFF", " ON"};
const char* const opt_disabled_enabled[2] = {" Disabled ", " Enabled  "};
const char* const opt_one_two[2] = {" 1 ", " 2 "};
const char* const opt_six_eight[2] = {" 6 ", " 8 "};
const char* const opt_three_two[2] = {" 3 ", " 2 "};
const char* const opt_stop_continue[2] = {"  Stop    ", " Continue "};
const char* const opt_font_source[4] = {" Download  ", " Resident  ", "Card Slot 1", "Card Slot 2"};

namespace {

using number_text = std::array<char, 5>;

constexpr number_text number_at(int n) {
    number_text t{' ', ' ', ' ', ' ', '\0'};
    if (n < 10) {
        t[2] = static_cast<char>('0' + n);
    } else if (n < 100) {
        t[1] = static_cast<char>('0' + n / 10);
        t[2] = static_cast<char>('0' + n % 10);
    } else {
        t[1] = static_cast<char>('0' + n / 100);
        t[2] = static_cast<char>('0' + n / 10 % 10);
        t[3] = static_cast<char>('0' + n % 10);
    }
    return t;
}

template <size_t... I>
constexpr std::array<number_text, sizeof...(I)> number_table(std::index_sequence<I...>) {
    return {number_at(static_cast<int>(I) + 1)...};
}

constexpr std::array<number_text, 256> number_texts = number_table(std::make_index_sequence<256>{});

template <size_t... I>
constexpr std::array<const char*, sizeof...(I)> pointer_table(std::index_sequence<I...>) {
    return {number_texts[I].data()...};
}

constexpr std::array<const char*, 256> number_pointers = pointer_table(std::make_index_sequence<256>{});

}  // namespace

const char* const* const opt_numbers = number_pointers.data();

const char* const opt_modes[4] = {"  ORV KELM  ", "     HP     ", "  Plotter   ", " PostScript "};
const char* const opt_honor_ignore[2] = {" Honor  ", " Ignore "};
const char* const opt_tray_definition[2] = {" Upper = Tray 1, Lower = Tray 2 ", " Upper = Tray 2, Lower = Tray 1 "};
const char* const opt_orientation[2] = {" KELM & HP = Portrait, Plotter = Landscape ",
                                        " KELM & HP = Landscape, Plotter = Portrait "};
const char* const opt_paper_source[5] = {" Manual Paper    ", " Tray 1          ", " Tray 2          ",
                                         " Envelope Feeder ", " Manual Envelope "};
// The idle-time fonts' choices and the numbers setidlefonts takes for them.
constexpr coded_option idle_typefaces[17] = {
    {" Courier                     ", 0},  {" Courier-Bold                ", 1},  {" Courier-Oblique             ", 2},
    {" Courier-BoldOblique         ", 3},  {" Times-Roman                 ", 4},  {" Times-Bold                  ", 5},
    {" Times-Italic                ", 6},  {" Times-BoldItalic            ", 7},  {" Helvetica                   ", 8},
    {" Helvetica-Bold              ", 9},  {" Helvetica-Oblique           ", 10}, {" Helvetica-BoldOblique       ", 11},
    {" Symbol                      ", 12}, {" Helvetica-Narrow            ", 21}, {" Helvetica-Narrow-Bold       ", 22},
    {" Helvetica-Narrow-BoldOblique", 23}, {" Helvetica-Narrow-Oblique    ", 24},
};
// 0xF8 is the degree sign.
constexpr coded_option idle_rotations[4] = {{"   0\xF8 (Upright)        ", 0},
                                            {"  90\xF8 (Landscape Left) ", 18},
                                            {" 180\xF8 (Inverted)       ", 36},
                                            {" 270\xF8 (Landscape Right)", 54}};
constexpr coded_option idle_char_ranges[3] = {{" 'a'-'z' and 'A'-'Z' only      ", 52},
                                              {" 'a'-'z', 'A'-'Z', and '0'-'9' ", 62},
                                              {" All characters                ", 94}};

// The symbol sets of the HP power-on defaults, ISO 60 first, Roman-8 last,
// and the codes the printer gets for them.
// clang-format off
constexpr coded_option symbol_sets[SYMBOL_SETS] = {
    {" ISO 60: Norwegian version 1 ", 4},
    {" Roman Extension             ", 5},
    {" ISO 25: French              ", 6},
    {" German                      ", 7},
    {" ISO 15: Italian             ", 9},
    {" ISO 14: JIS ASCII           ", 11},
    {" ISO 11: Swedish             ", 19},
    {" ISO 6: ASCII                ", 21},
    {" ISO 61: Norwegian version 2 ", 36},
    {" ISO 4: United Kingdom       ", 37},
    {" ISO 69: French              ", 38},
    {" ISO 21: German              ", 39},
    {" Spanish                     ", 51},
    {" ISO 57: Chinese             ", 75},
    {" ISO 17: Spanish             ", 83},
    {" Intl Reference Version      ", 85},
    {" ISO 10: Spanish             ", 115},
    {" ISO 16: Portugese           ", 147},
    {" ISO 84: Portugese           ", 179},
    {" ISO 85: Spanish             ", 211},
    {" Roman-8                     ", 277},
};
// clang-format on

namespace {

// The labels of a coded list, as a choice field shows them.
template <size_t N>
constexpr std::array<const char*, N> labels_of(const coded_option (&list)[N]) {
    std::array<const char*, N> labels{};
    for (size_t i = 0; i < N; ++i) labels[i] = list[i].label;
    return labels;
}

constexpr auto typeface_labels = labels_of(idle_typefaces);
constexpr auto rotation_labels = labels_of(idle_rotations);
constexpr auto char_range_labels = labels_of(idle_char_ranges);
constexpr auto symbol_set_labels = labels_of(symbol_sets);

}  // namespace

const char* const* const opt_typeface = typeface_labels.data();
const char* const* const opt_rotation = rotation_labels.data();
const char* const* const opt_char_range = char_range_labels.data();
const char* const* const opt_symbol_set = symbol_set_labels.data();
