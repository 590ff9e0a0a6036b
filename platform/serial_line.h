// A terminal line used as a printer port (a serial printer): raw while the
// program has it open, its own settings given back when it is closed and on
// every way the program ends.
#pragma once

// Puts `handle` into raw mode when it is a terminal line other than the one
// the program runs in (that one is never changed); its settings are kept.
void take_serial_line(int handle);
// Gives back the settings of `handle` when it was taken.
void give_back_serial_line(int handle);
// Gives back every line taken; safe in a signal handler.
void give_back_serial_lines();
