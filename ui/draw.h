// Text writers and window drawing.
#pragma once

#include "ui/ids.h"

constexpr int DRAW_FULL = 10;
constexpr int DRAW_ROWS = 11;

void put_text(int col, int row, const char* text, int attr);
void put_text_centred(window_id window, int row, const char* text, int attr);
void clear_rect(int left, int top, int right, int bottom, int attr);
void highlight_row(int col, int row, int len);
void unhighlight_row(int col, int row, int len, window_id window);

// Clears a row from `col` to its end in the screen's current colours.
void clear_to_eol(int col, int row);

int frame_attr(window_id window);
void draw_frame();
void draw_frame_of(window_id window);
void draw_title(window_id window);
void draw_window_contents();
void draw_list_rows(window_id window, int mode);
void draw_more_markers(window_id window);
int show_selection(window_id window);
void move_selection(int choice, int first, window_id window);
void draw_fields(window_id window, int mode, int look);
void draw_field(window_id window, int f, int look);

// Where the bar of choice `k` sits in a window.
struct bar_place {
    int col, row, len;
};
bar_place selection_bar(window_id window, int k);
