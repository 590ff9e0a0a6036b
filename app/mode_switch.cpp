#include "app/mode_switch.h"

mode_switch_state mode_state;

void reset_mode_switch_state() { mode_state = mode_switch_state{}; }

// The switch itself arrives with the command menus.
void switch_emulation_mode(int, int) {}
void record_mode_switch(int, int) {}
