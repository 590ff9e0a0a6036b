// State of the program's spine: whether it runs for the command-line switch.
#pragma once
#include <string>

#include "commands/program_files.h"
#include "ui/window_state.h"

constexpr int RESULT_SHOW = 10;
constexpr int RESULT_HELP = 11;
constexpr int RESULT_QUIT = 12;

struct core_state {
    int command_line_switch = 0;
    bool job_note_shown = false;  // the box of a kept print job came up this run
};

extern core_state program_run;

// Also resets the window state and the program's folder.
void reset_core_state();
