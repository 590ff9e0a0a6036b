#include "ui/screen_stack.h"

#include "platform/platform.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

screen_stack_state screen_stack;

void reset_screen_stack() { screen_stack = screen_stack_state{}; }

void push_screen() {
    window_id id = window_flow.current_window;
    if (id == W_MAIN) return;
    if (screen_stack.screen_depth >= SCREEN_STACK_SIZE) return;
    const window_def& w = window_table[id];
    screen_entry& e = screen_stack.entries[screen_stack.screen_depth];
    e.window = id;
    e.left = w.left;
    e.top = w.top;
    e.rows = static_cast<uint16_t>(w.height + 1);
    e.cols = static_cast<uint16_t>(w.width + 2);
    size_t size = static_cast<size_t>(w.height + 2) * static_cast<size_t>(w.width + 3) * 2;
    if (platform().free_memory() <= size + 10240) report_error(ERR_NO_MEMORY);
    e.cells.assign(static_cast<size_t>(w.height + 2) * static_cast<size_t>(w.width + 3), cell{});
    // A rectangle that reaches outside the screen is refused: the part that
    // lies inside is saved column-clipped so that nothing is lost.
    int right = e.left + e.cols, bottom = e.top + e.rows;
    if (!screen_read_rect(e.left, e.top, right, bottom, e.cells.data())) {
        int cr = right > SCREEN_COLS ? SCREEN_COLS : right;
        int cb = bottom > SCREEN_ROWS ? SCREEN_ROWS : bottom;
        e.cols = static_cast<uint16_t>(cr - e.left);
        e.rows = static_cast<uint16_t>(cb - e.top);
        e.cells.resize(static_cast<size_t>(e.cols + 1) * static_cast<size_t>(e.rows + 1));
        screen_read_rect(e.left, e.top, cr, cb, e.cells.data());
    }
    screen_stack.screen_depth++;
}

void pop_screen() {
    if (screen_stack.screen_depth <= 1) return;
    screen_stack.screen_depth--;
    screen_entry& e = screen_stack.entries[screen_stack.screen_depth];
    if (e.window == W_MAIN) return;
    if (!e.cells.empty()) screen_write_rect(e.left, e.top, e.left + e.cols, e.top + e.rows, e.cells.data());
    e.cells.clear();
    e.cells.shrink_to_fit();
}

window_id top_window() { return screen_stack.entries[screen_stack.screen_depth - 1].window; }

window_id window_below_top(int n) {
    int i = screen_stack.screen_depth - 1 - n;
    return i >= 0 ? screen_stack.entries[i].window : W_NONE;
}

void discard_screen_stack() {
    while (screen_stack.screen_depth > 1) {
        screen_stack.screen_depth--;
        screen_stack.entries[screen_stack.screen_depth].cells.clear();
    }
}
