// The printer's own codes and what they mean, as the decoder names them:
// emulation modes, papers and sources, symbol sets, typefaces, the
// resident fonts and the PostScript idle-font numbers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "explain/explain_record.h"

struct printer_mode_word {
    uint8_t code;           // the mode byte of a switch or defaults command
    int io_mode;            // its setsoftwareiomode number
    const char* name;       // "HP"
    const char* menu_name;  // "ORV KELM": as "Switch to ... mode" names it
    explain_language language;
};
// nullptr for a code of no mode.
const printer_mode_word* mode_by_code(uint8_t code);
const printer_mode_word* mode_by_io(int io_mode);
const printer_mode_word* mode_by_language(explain_language language);
const printer_mode_word* mode_by_name(std::string_view name);

// Papers by the printer's size number (1 Letter ... 5 Executive) and
// envelopes (1 Envelope 7 3/4 ... 6 Envelope B5); "" out of range.
const char* paper_name(int number);
const char* envelope_name(int number);

struct page_size_word {
    int code;  // ESC & l # A
    const char* name;
    double long_side;  // inches
    double short_side;
};
const page_size_word* page_size_by_code(int code);

// Paper sources of ESC & l # H; "" for an unknown one. `envelope`: the page
// size last set is an envelope (source 1 then feeds from the envelope feeder).
const char* pcl_source_name(int code, bool envelope);

// A PCL symbol set value (number x 32 + letter - 64) as "8U", and its name
// where it has one ("Roman-8"), else "".
std::string symbol_set_id(unsigned value);
const char* symbol_set_name(unsigned value);

// PCL typeface numbers and stroke weights; "" where none is known.
const char* pcl_typeface_name(unsigned number);
const char* pcl_weight_name(int weight);

// Resident fonts of KELM mode by choice 1 to 10 ("Courier 10, Code page 437").
const char* kelm_resident_font(int choice);

// The idle-time font numbers of PostScript mode.
const char* idle_typeface_name(int number);
const char* idle_rotation_name(int number);
const char* idle_range_name(int number);
