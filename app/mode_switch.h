// Switching the printer between its emulation modes.
#pragma once

#include "commands/emulation_mode.h"

// 0 when every switch sequence was written. The record takes the mode of
// the last sequence the printer took: the detour's when Esc stops the wait
// out of PostScript or the target's write fails.
int switch_emulation_mode(emulation_mode target, int row);
// The switch of a command-line action: each sequence is a job of its own,
// ended before the next step (a network printer's connection hung up), so
// that `taken` is the mode of the last sequence the printer took: the
// target's, the detour's (when Ctrl-C comes during its wait, or the
// target's is cut), or MODE_NONE. 0 when the target's was taken; after a
// stop port.stopped is set.
int switch_on_command_line(emulation_mode target, emulation_mode& taken);
// The printer took the switch to `mode`: it is recorded, the screen shows
// it (show_recorded_mode) and the page settings start again.
void record_mode_switch(emulation_mode mode);
// The screen agrees with the recorded mode: the status line, and a command
// menu on top of the screen becomes the mode's, as a switch leaves it.
void show_recorded_mode();
emulation_mode power_on_default_mode();
// The mode a switch to `target` goes through first: leaving PostScript for
// a mode other than the power-on one goes by way of that. MODE_NONE: none.
emulation_mode switch_detour(emulation_mode target);
