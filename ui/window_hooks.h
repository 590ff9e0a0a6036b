// What a window's owner adds to the toolkit: the rows of a list it fills
// itself, the handling of its own keys, a step before the window runs and
// its help line. Windows with no hooks get the plain behaviour.
#pragma once

struct window_hooks {
    void (*draw_rows)(int window, int mode) = nullptr;  // DRAW_FULL or DRAW_ROWS
    void (*draw_empty)(int window) = nullptr;           // a list with no items
    int (*on_key)(int window, int key, int& key_pending) = nullptr;  // returns the key left to handle
    int (*before_run)(int window) = nullptr;            // 0, or the key that ends the window
    void (*draw_help)(int window) = nullptr;
};

void set_window_hooks(int window, const window_hooks* hooks);
// The hooks of `window`; empty ones when none are set.
const window_hooks& hooks_of(int window);
