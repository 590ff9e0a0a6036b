// The keyboard loop of one window.
#pragma once

int read_key();
int run_window();

// The list arithmetic shared by lists and font lists: applies
// one movement key to the selected row `c` and the first visible item `f`.
void list_move(int key, int& c, int& f, int visible_rows, int item_count);
