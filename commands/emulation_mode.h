// Emulation modes, the facts of each mode, and the mode the printer was
// last switched to.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ids.h"

enum emulation_mode { MODE_NONE = 0, MODE_KELM = 1, MODE_HP = 2, MODE_PLOTTER = 3, MODE_POSTSCRIPT = 4 };

// Everything that differs between the modes, one row each.
struct mode_traits {
    emulation_mode mode;
    const char* name;         // as the command line names it
    const char* status_name;  // on the status line, 10 characters
    const char* words[2];     // the mode words of the command line (any case)
    const char* keyword;      // the command file's keyword
    window_id menu;           // the mode's command menu
    uint8_t switch_code;      // the printer's code for the mode
    int io_mode;              // setsoftwareiomode in the switch sequence
};

// In mode order, MODE_KELM first.
extern const mode_traits mode_table[4];

// The row of a mode; MODE_NONE has none.
const mode_traits* traits_of(emulation_mode mode);
// The mode a command menu belongs to, or MODE_NONE for any other window.
emulation_mode mode_of_menu(window_id menu);
// The command menu of a mode, or W_NONE.
window_id menu_of(emulation_mode mode);
// The mode a command-line word names (any case), or MODE_NONE.
emulation_mode mode_of_word(const char* word);
// Every mode word in table order, separated by ", " (for usage texts).
std::string mode_word_list();
// The mode of a number read from a file or a form; MODE_NONE outside 1 to 4.
emulation_mode mode_from_number(int number);

struct mode_switch_state {
    emulation_mode current_mode = MODE_KELM;
};

extern mode_switch_state printer_mode;

void reset_mode_switch_state();
