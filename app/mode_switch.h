// Switching the printer between its emulation modes.
#pragma once

#include "commands/emulation_mode.h"

// 0 when every switch sequence was written.
int switch_emulation_mode(int target, int row);
void record_mode_switch(int menu, int row);
int power_on_default_mode();
