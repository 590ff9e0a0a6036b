#include "app/dispatcher.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "printer/port.h"
#include "ui/draw.h"
#include "ui/help_line.h"
#include "ui/screen_stack.h"
#include "ui/window_loop.h"
#include "ui/window_table.h"

void open_current_window() {
    if (core.window_result.window != 0 && core.current_window != top_window()) push_screen();
    draw_frame();
    draw_window_contents();
    draw_help_line();
    show_selection(core.current_window);
}

void close_window() {
    pop_screen();
    core.current_window = top_window();
}

namespace {

int stay() { return 0; }

[[noreturn]] void fallback(int id) {
    clear_to_eol(1, 25);
    char text[80];
    std::snprintf(text, sizeof text, "Error in decide (%d)...press any key to continue", id);
    put_text(1, 25, text, 0x07);
    read_key();
    end_program(0);
}

int main_menu(int key) {
    if (key == KEY_ESC) return RESULT_QUIT;
    if (key == KEY_ENTER) {
        static const int targets[] = {0, 2, 3, 4, 5, 18, 6};
        int item = window_table[1].current;
        if (item < 1 || item > 6) return stay();
        core.current_window = targets[item];
        return RESULT_SHOW;
    }
    return stay();
}

int command_menu_result(int, int key) {
    if (key == KEY_ESC) {
        core.current_window = 1;
        close_window();
        return RESULT_SHOW;
    }
    return stay();
}

int port_menu(int key) {
    if (key == KEY_ENTER) {
        port.previous_port_index = port.port_index;
        port.port_index = window_table[6].current;
        close_window();
        open_printer_port(0);
        return RESULT_SHOW;
    }
    if (key == KEY_ESC) {
        close_window();
        return RESULT_SHOW;
    }
    return stay();
}

int power_on_menu(int key) {
    if (key == KEY_ESC) {
        close_window();
        core.current_window = 1;
        return RESULT_SHOW;
    }
    return stay();
}

}  // namespace

int dispatch_result() {
    int w = core.window_result.window;
    int key = core.window_result.key;
    switch (w) {
        case 1: return main_menu(key);
        case 2: case 3: case 4: case 5: return command_menu_result(w, key);
        case 6: return port_menu(key);
        case 18: return power_on_menu(key);
        case 7: case 16: case 17: case 29: case 32: case 33: case 35: fallback(w);
        default:
            if (w < 1 || w > 36) fallback(w);
            return stay();
    }
}

int check_command_mode(int, int) { return 0; }
void perform_command(int, int) {}
int ask_font_path(char*) { return 1; }
void ask_and_send_file(int) {}
void settle_form(int, int) {}
