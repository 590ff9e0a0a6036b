// Switching the printer between its emulation modes.
#pragma once

#include "commands/emulation_mode.h"

// 0 when every switch sequence was written.
int switch_emulation_mode(emulation_mode target, int row);
void record_mode_switch(window_id menu, int row);
emulation_mode power_on_default_mode();
// The mode a switch to `target` goes through first: leaving PostScript for
// a mode other than the power-on one goes by way of that. MODE_NONE: none.
emulation_mode switch_detour(emulation_mode target);
