// The layout of "prev.dat", which the records of the other printers share:
// its bytes read into state items and written from them. The README's
// "The format of prev.dat" describes every byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "fonts/font_list.h"
#include "state/state_items.h"

constexpr int STATE_HEADER_BYTES = 6;
constexpr int STATE_NAME_BYTES = 120;
// Bytes of the name block taken back: the whole name, up to its zero.
constexpr int STATE_NAME_READ = STATE_NAME_BYTES - 1;
// Fonts the documented font block holds; the rest follow in a block of
// the program's own ("FM").
constexpr int MAX_SAVED_FONTS = 1336;
constexpr uint8_t MAX_PREV_FORMAT = 11;
// The families whose font folders the file keeps, in the order of their
// fields (the none family has no fonts).
constexpr font_family SAVED_PATH_FAMILIES[] = {FAMILY_KELM, FAMILY_TYPE1, FAMILY_PCL};
// The longest file name a text of the blocks holds.
constexpr size_t MAX_FONT_FILE_NAME = 4096;
// The longest port name the "PN" block holds.
constexpr size_t MAX_PORT_NAME = 4095;

constexpr char FONT_FILES_TAG[] = "FN";
constexpr char FONT_PATHS_TAG[] = "FP";
constexpr char MORE_FONTS_TAG[] = "FM";
constexpr char PORT_NAME_TAG[] = "PN";

struct state_layout {
    uint8_t format = 1;  // header byte 0
    state_items items;
    bool fonts_listed = false;  // the font block gave fonts (read only)
};

// Takes what the bytes of a state file hold. False when they are not one
// (the header does not pass); what they lack keeps the initial values. An
// "Nh" file's folders that name the start of `program_dir` are dropped.
bool read_state_layout(const std::string& bytes, const std::string& program_dir, state_layout& out);

// The bytes of the file. An output file's relative name is written joined
// to the current folder when that fits the name block.
std::string write_state_layout(const state_layout& in);
