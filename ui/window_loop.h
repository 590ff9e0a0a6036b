// The keyboard loop of one window.
#pragma once

// One key; the end of a user action comes first (platform.h).
int read_key();
// The same for a text field: pasted characters come too.
int read_text_key();
int run_window();
// Draws the current window, over a saved screen when it is new.
void open_current_window();
// Pops the top window and makes the one under it current.
void close_window();

// The list arithmetic shared by lists and font lists: applies
// one movement key to the selected row `c` and the first visible item `f`.
void list_move(int key, int& c, int& f, int visible_rows, int item_count);
