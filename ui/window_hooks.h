// What a window's owner adds to the toolkit: the rows of a list it fills
// itself, the handling of its own keys, a step before the window runs and
// its help line. Windows with no hooks get the plain behaviour.
#pragma once

#include "ui/ids.h"
#include "ui/window_table.h"

struct window_hooks {
    void (*draw_rows)(window_id window, int mode) = nullptr;               // DRAW_FULL or DRAW_ROWS
    void (*draw_empty)(window_id window) = nullptr;                        // a list with no items
    int (*on_key)(window_id window, int key, int& key_pending) = nullptr;  // returns the key left to handle
    int (*before_run)(window_id window) = nullptr;                         // 0, or the key that ends the window
    void (*draw_help)(window_id window) = nullptr;
};

// The owner of the windows with hooks `set` (window_table.cpp) sets them.
void set_window_hooks(hook_set set, const window_hooks* hooks);
// The hooks of `window`; empty ones when none are set.
const window_hooks& hooks_of(window_id window);
