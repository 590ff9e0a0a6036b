// Numbered error and message boxes.
#pragma once
#include <string>

// Shows the box of `code` (101-112), beeps, waits for a key and restores the
// screen. Returns 0, or code - 101 for a code without a box. 101 ends the
// program.
int report_error(int code);
// The key that dismissed the box of the last report_error, or -1 when that
// report waited for no key.
int last_box_key();
void beep();

// The file that could not be opened, for error 106; held whole.
extern std::string failed_file_name;
