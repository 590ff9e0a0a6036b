// Numbered error and message boxes.
#pragma once
#include <string>
#include <string_view>

#include "ui/ids.h"

// Shows the box of `code` as its row in ui/messages.cpp lays it out, beeps,
// waits for a key and restores the screen. Returns 0, or code - 101 for a
// code without a row. 101 ends the program. `subject` is the port of 102
// and 103, the file of 106 and the note of 113; `reason` says in words why
// the port failed (102, 103).
int report_error(error_id code, std::string_view subject = {}, std::string_view reason = {});
// While the program runs without its screen no box is shown; the code, its
// subject and its reason go here instead (a sink that returns from 101 gets
// the memory box after all).
using quiet_error_sink = void (*)(error_id code, std::string_view subject, std::string_view reason);
void set_quiet_error_sink(quiet_error_sink sink);
// The key that dismissed the box of the last report_error, or -1 when that
// report waited for no key.
int last_box_key();
void beep();

// The file that could not be opened, for error 106; held whole.
extern std::string failed_file_name;

// No file name, no box key, no quiet sink.
void reset_error_box_state();
