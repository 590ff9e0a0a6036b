#include "app/printer_status.h"

#include <cstring>

#include "app/dispatcher.h"
#include "app/mode_switch.h"
#include "app/startup.h"
#include "fonts/downloaded_fonts.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/ids.h"
#include "ui/screen_stack.h"
#include "ui/window_loop.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

constexpr int CHOICE_ITEM = 6;  // item index of the first choice
constexpr int CHOICES = 3;

const char* mode_name() {
    return printer_mode.current_mode == MODE_KELM ? "KELM emulation mode." : "HP-PCL Emulation mode.";
}

void draw_mode_names() {
    const window_def& w = window_table[W_PRINTER_STATUS];
    for (int k = 2; k <= CHOICES; ++k) {
        const char* choice = w.items[CHOICE_ITEM + k - 1];
        int col = w.left + static_cast<int>(std::strlen(choice)) + 3;
        put_text(col, w.top + w.choice_row + k - 1, mode_name(), w.attr);
    }
}

void draw_bottom_lines() {
    put_text(40, 24, "\x18,\x19 to move cursor        \x11\xC4\xD9 to select", colour::HELP_LINE);
    put_text(3, 25, "F3 = Quit", colour::HELP_LINE);
}

}  // namespace

void draw_downloaded_list(int first) {
    const window_def& w = window_table[W_PRINTER_STATUS];
    const int n = w.item_count;
    const int shown = n < STATUS_SHOWN_LINES ? n : STATUS_SHOWN_LINES;
    if (first < 0 || first + shown > n || !w.list_text) return;
    for (int i = 0; i < shown; ++i) put_text(w.left + 7, w.top + 12 + i, list_item(w, first + i), colour::NAME_ON_GREY);
    if (n > STATUS_SHOWN_LINES) put_text(1, 24, "  PgUp, PgDn to scroll fonts", colour::HELP_LINE);
}

int ask_printer_status() {
    show_title_screen(0);
    window_def& w = window_table[W_PRINTER_STATUS];
    w.current = 1;
    window_flow.current_window = W_PRINTER_STATUS;
    open_current_window();
    draw_mode_names();
    w.item_count = downloaded_fonts.capacity;
    w.list_text = downloaded_fonts.lines ? downloaded_fonts.lines[0].text : nullptr;
    draw_downloaded_list(0);
    draw_bottom_lines();

    const int n = w.item_count;
    int choice = 1, first = 0, key = 0;
    for (;;) {
        key = read_key();
        switch (key) {
            case KEY_UP:
            case KEY_LEFT: choice = choice == 1 ? CHOICES : choice - 1; break;
            case KEY_DOWN:
            case KEY_RIGHT: choice = choice % CHOICES + 1; break;
            case KEY_PGUP:
                first = first - STATUS_SCROLL < 0 ? 0 : first - STATUS_SCROLL;
                draw_downloaded_list(first);
                break;
            case KEY_PGDN: {
                int last_start = n - STATUS_SHOWN_LINES < 0 ? 0 : n - STATUS_SHOWN_LINES;
                first = first + STATUS_SCROLL > last_start ? last_start : first + STATUS_SCROLL;
                draw_downloaded_list(first);
                break;
            }
            default: break;
        }
        move_selection(choice, 0, W_PRINTER_STATUS);
        if (key == KEY_ENTER || key == KEY_ESC || key == KEY_F3) break;
    }
    window_flow.current_window = W_MAIN;
    pop_screen();
    clear_to_eol(1, 24);
    clear_to_eol(1, 25);
    w.list_text = nullptr;
    if (key == KEY_F3) {
        forget_downloaded_font(0);
        restore_screen();
        exit_program();
    }
    return key == KEY_ENTER && choice == CHOICES ? 1 : 0;
}
