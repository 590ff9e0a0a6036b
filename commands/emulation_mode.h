// Emulation modes and the mode the printer was last switched to.
#pragma once

enum emulation_mode { MODE_NONE = 0, MODE_KELM = 1, MODE_HP = 2, MODE_PLOTTER = 3, MODE_POSTSCRIPT = 4 };

struct mode_switch_state {
    int current_mode = MODE_KELM;
};

extern mode_switch_state printer_mode;

void reset_mode_switch_state();
