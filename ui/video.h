// Video mode decision and cursor shape.
#pragma once
#include <cstdint>

enum cursor_mode {
    CURSOR_HIDE_SAVE = 0,
    CURSOR_RESTORE = 1,
    CURSOR_UNDERLINE = 2,
    CURSOR_HIDE = 3,
};

struct video_state {
    int video_mode = 3;
    int monochrome = 0;
    uint8_t cursor_start = 6;
    uint8_t cursor_end = 7;
};

extern video_state video_setup;

void reset_video_state();
void detect_video();
void set_cursor(cursor_mode mode);
// Gives the terminal back: screen cleared, cursor restored at the top.
void restore_screen();
