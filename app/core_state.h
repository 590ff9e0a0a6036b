// State of the program's spine: where it runs from and whether it runs for
// the command-line switch.
#pragma once
#include <string>

#include "ui/window_state.h"

constexpr int RESULT_SHOW = 10;
constexpr int RESULT_HELP = 11;
constexpr int RESULT_QUIT = 12;

struct core_state {
    std::string program_dir;  // ends in its separator, or empty
    int command_line_switch = 0;
};

extern core_state core;

// Also resets the window state.
void reset_core_state();
