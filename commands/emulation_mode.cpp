#include "commands/emulation_mode.h"

mode_switch_state mode_state;

void reset_mode_switch_state() { mode_state = mode_switch_state{}; }
