#include "commands/emulation_mode.h"

mode_switch_state printer_mode;

void reset_mode_switch_state() { printer_mode = mode_switch_state{}; }
