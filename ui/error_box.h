// Numbered error and message boxes.
#pragma once
#include <string>

// Shows the box of `code` (101-111), beeps, waits for a key and restores the
// screen. Returns 0, or code - 101 for a code without a box. 101 ends the
// program.
int report_error(int code);
// While the command line runs no box is shown; the code goes here instead
// (a sink that returns from 101 gets the memory box after all).
using quiet_error_sink = void (*)(int code);
void set_quiet_error_sink(quiet_error_sink sink);
// The key that dismissed the box of the last report_error, or -1 when that
// report waited for no key.
int last_box_key();
void beep();

// The file that could not be opened, for error 106; held whole.
extern std::string failed_file_name;
