// Saved screen areas under open windows; also the navigation history.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "ui/ids.h"

constexpr int SCREEN_STACK_SIZE = 9;

struct screen_entry {
    window_id window = W_NONE;
    uint16_t left = 0, top = 0, rows = 0, cols = 0;
    std::vector<cell> cells;  // empty: nothing saved
};

struct screen_stack_state {
    screen_entry entries[SCREEN_STACK_SIZE];
    int screen_depth = 1;
    screen_stack_state() { entries[0].window = W_MAIN; }
};

extern screen_stack_state screen_stack;

void reset_screen_stack();
void push_screen();
void pop_screen();
window_id top_window();
// The window `n` entries below the top (0 = the top itself), or W_NONE.
window_id window_below_top(int n);
// Drops every entry above the base without drawing.
void discard_screen_stack();
