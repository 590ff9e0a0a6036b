#include "app/dispatcher.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/program_location.h"
#include "platform/screen.h"
#include "fonts/font_list.h"
#include "fonts/font_download.h"
#include "fonts/font_select.h"
#include "fonts/type1_download.h"
#include "printer/port.h"
#include "printer/send_file.h"
#include "settings/copies_spacing.h"
#include "settings/font_cards.h"
#include "settings/margins.h"
#include "settings/page_format.h"
#include "settings/pen_thickness.h"
#include "settings/postscript_defaults.h"
#include "settings/power_on.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/help_line.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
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

int check_command_mode(int menu, int row) {
    const command_entry& e = menu_entry(menu, row);
    int mode = kind_mode(e.kind);
    if (mode == 0 || mode == mode_state.current_mode || (e.kind & KIND_MODE_SWITCH)) return 0;
    report_error(104);
    return 2;
}

void perform_command(int menu, int row) {
    const command_entry& e = menu_entry(menu, row);
    if (e.kind & KIND_MODE_SWITCH) {
        switch_emulation_mode(kind_mode(e.kind), row);
        return;
    }
    if (e.count > 0 && e.bytes) printer_write(e.bytes, static_cast<size_t>(e.count));
}

int ask_font_path(char* path_field) {
    core.current_window = 29;
    open_current_window();
    const window_def& w = window_table[29];
    int cancelled = 0;
    text_field(w.left + 3, w.top + 5, 53, w.attr, 0, cancelled);
    close_window();
    if (cancelled) return 1;
    char text[sizeof input.text_input];
    std::memcpy(text, input.text_input, sizeof text);
    trim_path_separators(text);
    size_t len = std::strlen(text);
    if (len == 0) return 1;  // the old path stays
    std::memset(path_field, 0, FONT_PATH_FIELD);
    std::memcpy(path_field, text, len < FONT_PATH_FIELD - 1 ? len : FONT_PATH_FIELD - 1);
    return 0;
}

void ask_and_send_file(int window) {
    core.current_window = window;
    open_current_window();
    const window_def& w = window_table[window];
    int cancelled = 0;
    text_field(w.left + 3, w.top + 5, 53, w.attr, 0, cancelled);
    close_window();
    if (!cancelled && input.text_input[0] != '\0') send_file(input.text_input, SEND_ORDINARY);
}

void settle_form(int operation, int form) {
    form_entry& f = form_table[form];
    if (!f.fields) return;
    int n = window_table[form].item_count;
    if (operation == 1) {
        f.changed = 1;
        for (int i = 0; i < n; ++i) f.fields[i].saved = f.fields[i].value;
    } else {
        for (int i = 0; i < n; ++i) f.fields[i].value = f.fields[i].saved;
    }
}

namespace {

constexpr int STAY = 0;

[[noreturn]] void fallback(int id) {
    clear_to_eol(1, 25);
    char text[80];
    std::snprintf(text, sizeof text, "Error in decide (%d)...press any key to continue", id);
    put_text(1, 25, text, 0x07);
    read_key();
    end_program(0);
}

// The mode of the command menu `n` entries below the window that ended.
int mode_below(int n) { return window_below_top(n) - 1; }

// Passes when the menu `n` entries below is the printer's current mode;
// otherwise error 104.
bool mode_check(int n) {
    if (mode_below(n) == mode_state.current_mode) return true;
    report_error(104);
    return false;
}

int close_and_show() {
    close_window();
    return RESULT_SHOW;
}

int main_menu(int key) {
    if (key == KEY_ESC) return RESULT_QUIT;
    if (key == KEY_ENTER) {
        static const int targets[] = {0, 2, 3, 4, 5, 18, 6};
        int item = window_table[1].current;
        if (item < 1 || item > 6) return STAY;
        core.current_window = targets[item];
        return RESULT_SHOW;
    }
    if (key == KEY_F10) {
        printer_write(mode_switch_sequences[MODE_KELM], SWITCH_SEQUENCE_LENGTH);
        if (send_file(find_data_file(core.program_dir, "gto.prn"), SEND_DOCUMENTATION) == 0)
            printer_write(mode_switch_sequences[mode_state.current_mode], SWITCH_SEQUENCE_LENGTH);
        draw_help_line();
    }
    return STAY;
}

int command_menu_row(int w, int key) {
    if (key == KEY_ESC) {
        core.current_window = 1;
        return close_and_show();
    }
    if (key != KEY_ENTER) return STAY;
    const window_def& d = window_table[w];
    int row = d.first_visible + d.current - 1;
    const command_entry& e = menu_entry(w, row);
    int target = kind_target(e.kind);
    switch (kind_class(e.kind)) {
        case KIND_SEND_BYTES:
            if (check_command_mode(w, row) == 0) perform_command(w, row);
            return RESULT_HELP;
        case KIND_SEND_FILE:
            if (check_command_mode(w, row) == 0) send_file(entry_file_name(e), SEND_ORDINARY);
            draw_help_line();  // an error box over the send box leaves row 24 empty
            return STAY;
        case KIND_OPEN_WINDOW:
            core.current_window = target;
            return RESULT_SHOW;
        default:
            ask_and_send_file(target);
            return RESULT_SHOW;
    }
}

int port_menu(int key) {
    if (key == KEY_ENTER) {
        port.previous_port_index = port.port_index;
        port.port_index = window_table[6].current;
        // The name prompt and error 103 come up over the port menu.
        open_printer_port(0);
        return close_and_show();
    }
    if (key == KEY_ESC) return close_and_show();
    return STAY;
}

int power_on_menu(int key) {
    if (key == KEY_ENTER) {
        int item = window_table[18].current;
        if (item >= 1 && item <= 4) {
            core.current_window = 18 + item;
            return RESULT_SHOW;
        }
        if (item == 5) {
            set_power_on_defaults();
            close_window();
            core.current_window = 1;
            return RESULT_SHOW;
        }
        return STAY;
    }
    if (key == KEY_ESC) {
        bool changed = false;
        for (int f = 19; f <= 22; ++f) changed = changed || form_table[f].changed;
        if (changed) {
            core.current_window = 36;
            return RESULT_SHOW;
        }
        close_window();
        core.current_window = 1;
        return RESULT_SHOW;
    }
    return STAY;
}

int default_form(int w, int key) {
    if (key != KEY_ENTER && key != KEY_ESC) return STAY;
    settle_form(key == KEY_ENTER ? 1 : 2, w);
    close_window();
    core.current_window = 18;
    return RESULT_SHOW;
}

// Windows 8, 9 (paper) and 34 (margins): apply or cancel, then close.
int paper_or_margins(int w, int key) {
    if (key != KEY_ENTER && key != KEY_ESC) return STAY;
    int mode = mode_below(1);
    int action = key == KEY_ENTER ? ACTION_APPLY : ACTION_CANCEL;
    if (action == ACTION_CANCEL || mode_check(1)) {
        if (w == 34) send_margins(mode, action);
        else apply_paper_settings(action, w, mode);
    }
    return close_and_show();
}

// Windows 14 and 15: the number typed is sent on Enter.
int number_prompt(int w, int key) {
    if (key == KEY_ENTER) {
        if (mode_check(1)) {
            if (w == 14) send_copies(mode_below(1));
            else send_line_spacing(mode_below(1));
        }
        return close_and_show();
    }
    if (key == KEY_ESC) return close_and_show();
    return STAY;
}

// Windows 25, 27 and 28, the font download lists.
int font_window(int w, int key) {
    int family = family_of_window(w);
    switch (key) {
        case KEY_F5:
            if (ask_font_path(font_path_field(family)) == 0) {
                set_font_path_known(family, 1);
                show_reading_box(w);
                scan_font_directory(w);
            }
            return RESULT_SHOW;
        case KEY_F6:
            show_reading_box(w);
            scan_font_directory(w);
            return RESULT_SHOW;
        case KEY_ENTER:
            if (mode_check(1)) {
                int answer = w == 27 ? download_type1_fonts() : download_fonts(w == 28 ? 2 : 3);
                if (answer == 110) return RESULT_HELP;
            } else {
                clear_font_marks(family);
            }
            close_window();
            draw_status_line(0);
            return RESULT_SHOW;
        case KEY_ESC:
            clear_font_marks(family);
            close_window();
            draw_status_line(0);
            return RESULT_SHOW;
        default:
            return STAY;
    }
}

// Windows 10 to 13: font selection, resident fonts, font cards, card fonts.
int font_selection(int w, int key) {
    const window_def& d = window_table[w];
    if (key == KEY_ESC) {
        if (w == 13) free_font_card();
        return close_and_show();
    }
    if (key != KEY_ENTER) return STAY;
    switch (w) {
        case 10:
            if (d.current == 1 || d.current == 2) {
                core.current_window = d.current == 1 ? 11 : 12;
                prepare_font_window(core.current_window, mode_below(1));
            } else if (d.current == 3) {
                core.current_window = 30;
            }
            return RESULT_SHOW;
        case 11:
            if (mode_check(2)) send_font_selection(FONT_KIND_RESIDENT, mode_below(2), d.current);
            close_window();
            return close_and_show();
        case 12:
            if (load_font_card(mode_below(2), d.first_visible + d.current - 1) == 0) {
                core.current_window = 13;
                return RESULT_SHOW;
            }
            return close_and_show();
        default:  // 13
            if (mode_check(3)) send_font_selection(FONT_KIND_CARD, mode_below(3), d.first_visible + d.current);
            free_font_card();
            close_window();
            close_window();
            return close_and_show();
    }
}

// Window 30, selecting a downloaded font, and 31, deleting them.
int downloaded_list(int w, int key) {
    if (w == 30) {
        if (key == KEY_ENTER) {
            if (mode_check(2)) {
                select_downloaded_font();
                close_window();
            }
            close_window();
        } else if (key == KEY_ESC) {
            close_window();
        } else {
            return STAY;
        }
        draw_status_line(0);
        return RESULT_SHOW;
    }
    if (key == KEY_ENTER || key == KEY_F7) {
        if (mode_check(1) && delete_downloaded_fonts(window_below_top(1), key) == 111) return RESULT_HELP;
    } else if (key == KEY_ESC) {
        clear_delete_marks();
    } else {
        return STAY;
    }
    close_window();
    draw_status_line(0);
    return RESULT_SHOW;
}

// Windows 23, 24 (PostScript) and 26 (pen thickness).
int postscript_or_pen(int w, int key) {
    if (key != KEY_ENTER && key != KEY_ESC) return STAY;
    int action = key == KEY_ENTER ? ACTION_APPLY : ACTION_CANCEL;
    if (action == ACTION_CANCEL || mode_check(1)) {
        if (w == 23) send_postscript_defaults(action);
        else if (w == 24) send_idle_fonts(action);
        else if (action == ACTION_APPLY) send_pen_thickness();
    }
    return close_and_show();
}

// Window 36: "Yes" sets the defaults; any answer goes back to the main menu.
int question(int key) {
    close_window();
    if (key == KEY_ENTER && window_table[36].current == 1) set_power_on_defaults();
    window_table[36].current = 1;
    close_window();
    core.current_window = 1;
    return RESULT_SHOW;
}

}  // namespace

int dispatch_result() {
    int w = core.window_result.window;
    int key = core.window_result.key;
    switch (w) {
        case 1: return main_menu(key);
        case 2: case 3: case 4: case 5: return command_menu_row(w, key);
        case 6: return port_menu(key);
        case 18: return power_on_menu(key);
        case 19: case 20: case 21: case 22: return default_form(w, key);
        case 36: return question(key);
        case 8: case 9: case 34: return paper_or_margins(w, key);
        case 14: case 15: return number_prompt(w, key);
        case 25: case 27: case 28: return font_window(w, key);
        case 23: case 24: case 26: return postscript_or_pen(w, key);
        case 10: case 11: case 12: case 13: return font_selection(w, key);
        case 30: case 31: return downloaded_list(w, key);
        case 7: case 16: case 17: case 29: case 32: case 33: case 35: fallback(w);
        default:
            if (w < 1 || w > 36) fallback(w);
            return STAY;
    }
}
