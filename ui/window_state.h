// Which window runs next, what the last window left, and whether the main
// menu still shows the notice.
#pragma once
#include <cstdint>

#include "ui/ids.h"

struct window_result_t {
    uint16_t key = 0;
    window_id window = W_MAIN;
};

struct ui_state {
    window_id current_window = W_MAIN;
    window_result_t window_result;
    int notice_shown = 0;
};

extern ui_state window_flow;

void reset_ui_state();

// True while the program runs without its screen (the command-line switch):
// no window or box comes up then. Whoever knows sets the source.
void set_screenless_source(bool (*source)());
bool screenless();
