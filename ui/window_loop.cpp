#include "ui/window_loop.h"

#include <cctype>

#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/draw.h"
#include "ui/form_fields.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
#include "ui/explain_box.h"
#include "ui/window_hooks.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

int read_key() {
    run_key_wait_hook();
    return platform().read_key();
}

int read_text_key() {
    run_key_wait_hook();
    return platform().read_text_key();
}

void open_current_window() {
    if (window_flow.window_result.window != W_NONE && window_flow.current_window != top_window()) push_screen();
    draw_frame();
    draw_window_contents();
    draw_help_line();
    show_selection(window_flow.current_window);
}

void close_window() {
    pop_screen();
    window_flow.current_window = top_window();
}

void list_move(int key, int& c, int& f, int rows, int n) {
    const int lo = 1, hi = rows;
    switch (key) {
        case KEY_HOME:
            f = 0;
            c = lo;
            break;
        case KEY_UP:
        case KEY_LEFT:
            if (--c < lo) {
                c = lo;
                if (f > 0) --f;
            }
            break;
        case KEY_DOWN:
        case KEY_RIGHT:
            if (++c > hi) {
                c = hi;
                if (n > c + f) ++f;
            } else if (c > n) {
                c = n;
            }
            break;
        case KEY_PGUP:
            f = f - rows + 1;
            if (f <= 0) f = 0;
            c = lo;
            break;
        case KEY_PGDN:
            if (rows < n) {
                int a = f + rows - 1, b = n - rows;
                f = a < b ? a : b;
            }
            c = rows < n ? rows : n;
            break;
        case KEY_END:
            c = rows < n ? rows : n;
            f = n - rows;
            if (f < 0) f = 0;
            break;
        default: break;
    }
}

static bool is_move_key(int key) {
    return key == KEY_HOME || key == KEY_UP || key == KEY_LEFT || key == KEY_DOWN || key == KEY_RIGHT ||
           key == KEY_PGUP || key == KEY_PGDN || key == KEY_END;
}

static bool end_with(int key, window_id w) {
    window_flow.window_result = {static_cast<uint16_t>(key), w};
    return true;
}

static bool menu_key(window_id w, int key) {
    window_def& d = window_table[w];
    if (window_flow.notice_shown) remove_notice();
    int c = d.current, n = d.visible_rows;
    switch (key) {
        case KEY_F10:
            if (w == W_MAIN) return end_with(KEY_F10, W_MAIN);
            break;
        case KEY_HOME: c = 1; break;
        case KEY_UP:
        case KEY_LEFT: c = c == 1 ? n : c - 1; break;
        case KEY_DOWN:
        case KEY_RIGHT: c = (c % n) + 1; break;
        case KEY_END: c = n; break;
        default: break;
    }
    move_selection(c, 0, w);
    return false;
}

static bool list_key(window_id w, int& key, int& key_pending) {
    window_def& d = window_table[w];
    int c = d.current, f = d.first_visible, n = d.item_count;
    if (n != 0) {
        if (key == KEY_SPACE && hooks_of(w).on_key) {
            key = hooks_of(w).on_key(w, key, key_pending);
            c = d.current;
            f = d.first_visible;
        } else if (key == KEY_F1 && description_of(w).lettered) {
            show_explanation(w, f + c - 1);
        } else if (key == KEY_F6 && description_of(w).lettered) {
            return end_with(KEY_F6, w);
        } else if (key == KEY_F7 && w == W_DELETE_DOWNLOADED) {
            return end_with(KEY_F7, W_DELETE_DOWNLOADED);
        } else if (is_move_key(key)) {
            list_move(key, c, f, d.visible_rows, n);
        } else if (key < EXTENDED_KEY_BASE && std::isalpha(key)) {
            int i = std::tolower(key) - 'a' + 1;
            if (i < d.height - 1 && description_of(w).lettered && n >= i) {
                c = i;
                window_flow.window_result = {KEY_ENTER, w};
                move_selection(c, f, w);
                return true;
            }
        }
    }
    if (key == KEY_F7 && w == W_DELETE_DOWNLOADED) return end_with(KEY_F7, W_DELETE_DOWNLOADED);
    move_selection(c, f, w);
    return false;
}

static bool font_list_key(window_id w, int kind, int& key, int& key_pending) {
    window_def& d = window_table[w];
    int c = d.current, f = d.first_visible, n = d.item_count;
    if (key == KEY_F5 || key == KEY_F6) return end_with(key, w);
    if (is_move_key(key)) {
        list_move(key, c, f, d.visible_rows, n);
    } else if (key == KEY_SPACE || (kind != WIN_TYPE1_FONTS && key >= '0' && key <= '9')) {
        if (n > 0 && hooks_of(w).on_key) key = hooks_of(w).on_key(w, key, key_pending);
        c = d.current;
        f = d.first_visible;
    }
    int shown = d.visible_rows < n ? d.visible_rows : n;
    if (shown != 0) move_selection(c, f, w);
    return false;
}

int run_window() {
    window_id w = window_flow.current_window;
    int kind = window_kind_of(w);
    int key_pending = 0;
    const window_def& d = window_table[w];
    if (kind == WIN_NUMBER) {
        int pending = 0, cancelled = 0;
        int key =
            number_field(d.left + d.current, d.top + d.first_visible, d.item_count, d.attr, 0, pending, cancelled, 0);
        window_flow.window_result = {static_cast<uint16_t>(key), w};
        return 0;
    }
    if (kind == WIN_FORM) enter_form(w);
    if (hooks_of(w).before_run) {
        if (int end_key = hooks_of(w).before_run(w)) {
            end_with(end_key, w);
            return 0;
        }
    }
    int key = read_key();
    for (;;) {
        bool ended = false;
        switch (kind) {
            case WIN_MENU: ended = menu_key(w, key); break;
            case WIN_LIST: ended = list_key(w, key, key_pending); break;
            case WIN_FORM: key = form_key(w, key, key_pending); break;
            case WIN_KELM_FONTS:
            case WIN_PCL_FONTS:
            case WIN_TYPE1_FONTS: ended = font_list_key(w, kind, key, key_pending); break;
            default: break;
        }
        if (ended) return 0;
        if (key != KEY_ESC && key != KEY_ENTER && key != KEY_F3) {
            if (!key_pending) key = read_key();
            key_pending = 0;
        }
        if (key == KEY_ESC || key == KEY_ENTER || key == KEY_F3) break;
    }
    if (key == KEY_F3) key = KEY_ESC;
    window_flow.window_result = {static_cast<uint16_t>(key), w};
    return 0;
}
