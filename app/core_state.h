// State of the program's spine: where it runs from, which window runs next
// and what the last window left.
#pragma once
#include <cstdint>
#include <string>

constexpr int RESULT_SHOW = 10;
constexpr int RESULT_HELP = 11;
constexpr int RESULT_QUIT = 12;

struct window_result_t {
    uint16_t key = 0;
    uint8_t window = 1;
};

struct core_state {
    std::string program_dir;  // ends in its separator, or empty
    int command_line_switch = 0;
    int current_window = 1;
    window_result_t window_result;
    int notice_shown = 0;
};

extern core_state core;

void reset_core_state();
