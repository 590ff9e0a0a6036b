#include "app/dispatcher.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/program_location.h"
#include "platform/screen.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/family_traits.h"
#include "fonts/font_list.h"
#include "fonts/font_select.h"
#include "printer/port.h"
#include "commands/send_file.h"
#include "settings/copies_spacing.h"
#include "settings/font_cards.h"
#include "settings/margins.h"
#include "settings/page_format.h"
#include "settings/pen_thickness.h"
#include "settings/postscript_defaults.h"
#include "settings/power_on.h"
#include "ui/ids.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/help_line.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
#include "ui/window_loop.h"
#include "ui/window_table.h"
#include "ui/window_state.h"

bool command_mode_refused(window_id menu, int row) {
    const command_entry& e = menu_entry(menu, row);
    const emulation_mode mode = kind_mode(e.kind);
    return mode != MODE_NONE && mode != printer_mode.current_mode && !(e.kind & KIND_MODE_SWITCH);
}

int check_command_mode(window_id menu, int row) {
    if (!command_mode_refused(menu, row)) return 0;
    report_error(ERR_WRONG_MODE);
    return 2;
}

void name_job_after_row(window_id menu, int row) {
    std::string label = menu_label(menu, row);
    label.erase(label.find_last_not_of(' ') + 1);
    name_printer_job(cp437_to_utf8(label));
}

void perform_command(window_id menu, int row) {
    name_job_after_row(menu, row);
    const command_entry& e = menu_entry(menu, row);
    if (e.kind & KIND_MODE_SWITCH) {
        switch_emulation_mode(kind_mode(e.kind), row);
        return;
    }
    if (e.count > 0 && e.bytes) printer_write(e.bytes, static_cast<size_t>(e.count));
}

int ask_font_path(std::string& path) {
    window_flow.current_window = W_FONT_PATH;
    open_current_window();
    const window_def& w = window_table[W_FONT_PATH];
    int cancelled = 0;
    std::string typed;
    name_field(w.left + 3, w.top + 5, PROMPT_FIELD_WIDTH, LONG_NAME_MAX, "", w.attr, typed, cancelled);
    close_window();
    if (cancelled) return 1;
    trim_path_separators(typed);
    if (typed.empty()) return 1;  // the old path stays
    path = typed;
    return 0;
}

void ask_and_send_file(window_id window) {
    window_flow.current_window = window;
    open_current_window();
    const window_def& w = window_table[window];
    int cancelled = 0;
    std::string name;
    name_field(w.left + 3, w.top + 5, PROMPT_FIELD_WIDTH, LONG_NAME_MAX, "", w.attr, name, cancelled);
    close_window();
    if (!cancelled && !name.empty()) send_file(locale_file_name(name), SEND_ORDINARY);
}

void settle_form(int operation, form_id form) {
    form_entry& f = form_table[form];
    if (!f.fields) return;
    int n = window_table[window_of(form)].item_count;
    if (operation == 1) {
        f.changed = 1;
        for (int i = 0; i < n; ++i) f.fields[i].saved = f.fields[i].value;
    } else {
        for (int i = 0; i < n; ++i) f.fields[i].value = f.fields[i].saved;
    }
}

namespace {

constexpr int STAY = 0;

[[noreturn]] void fallback(window_id id) {
    clear_to_eol(1, 25);
    char text[80];
    std::snprintf(text, sizeof text, "Error in decide (%d)...press any key to continue", id);
    put_text(1, 25, text, colour::PLAIN);
    read_key();
    end_program(0);
}

// The mode of the command menu `n` entries below the window that ended.
emulation_mode mode_below(int n) { return mode_of_menu(window_below_top(n)); }

// Passes when the menu `n` entries below is the printer's current mode;
// otherwise error 104.
bool mode_check(int n) {
    if (mode_below(n) == printer_mode.current_mode) return true;
    report_error(ERR_WRONG_MODE);
    return false;
}

int close_and_show() {
    close_window();
    return RESULT_SHOW;
}

int main_menu(int key) {
    if (key == KEY_ESC) return RESULT_QUIT;
    if (key == KEY_ENTER) {
        static const window_id targets[] = {W_NONE,    W_KELM_MENU, W_HP_MENU,  W_PLOTTER_MENU,
                                            W_PS_MENU, W_POWER_ON,  W_PORT_MENU};
        int item = window_table[W_MAIN].current;
        if (item < 1 || item > 6) return STAY;
        window_flow.current_window = targets[item];
        return RESULT_SHOW;
    }
    if (key == KEY_F10) {
        const emulation_mode recorded = printer_mode.current_mode;
        const bool in_kelm = printer_write(mode_switch_sequences[MODE_KELM], SWITCH_SEQUENCE_LENGTH) == 0;
        // A guide stopped by the user still puts the printer back into its
        // recorded mode; one the printer refused does not.
        int sent = send_file(find_data_file(program_files.dir, "gto.prn"), SEND_DOCUMENTATION);
        const bool back = (sent == 0 || sent == SEND_STOPPED) &&
                          printer_write_always(mode_switch_sequences[recorded], SWITCH_SEQUENCE_LENGTH) == 0;
        // Otherwise it stays in the KELM mode of the guide.
        if (in_kelm && !back && recorded != MODE_KELM) {
            forget_downloaded_font(0);
            record_mode_switch(MODE_KELM);
        }
        draw_help_line();
    }
    return STAY;
}

int command_menu_row(window_id w, int key) {
    if (key == KEY_ESC) {
        window_flow.current_window = W_MAIN;
        return close_and_show();
    }
    if (key != KEY_ENTER) return STAY;
    const window_def& d = window_table[w];
    int row = d.first_visible + d.current - 1;
    const command_entry& e = menu_entry(w, row);
    window_id target = kind_target(e.kind);
    switch (kind_class(e.kind)) {
        case KIND_SEND_BYTES:
            if (check_command_mode(w, row) == 0) perform_command(w, row);
            return RESULT_HELP;
        case KIND_SEND_FILE:
            if (check_command_mode(w, row) == 0) {
                name_job_after_row(w, row);
                send_file(entry_file_path(e), SEND_ORDINARY);
            }
            draw_help_line();  // an error box over the send box leaves row 24 empty
            return STAY;
        case KIND_OPEN_WINDOW: window_flow.current_window = target; return RESULT_SHOW;
        default: ask_and_send_file(target); return RESULT_SHOW;
    }
}

int port_menu(int key) {
    if (key == KEY_ENTER) {
        output_port.previous_port_index = output_port.port_index;
        output_port.port_index = window_table[W_PORT_MENU].current;
        // The name prompt and error 103 come up over the port menu.
        open_printer_port(0);
        return close_and_show();
    }
    if (key == KEY_ESC) return close_and_show();
    return STAY;
}

int power_on_menu(int key) {
    if (key == KEY_ENTER) {
        static const window_id forms[] = {W_KELM_DEFAULTS, W_HP_DEFAULTS, W_PLOTTER_DEFAULTS, W_COMMON_DEFAULTS};
        int item = window_table[W_POWER_ON].current;
        if (item >= 1 && item <= 4) {
            window_flow.current_window = forms[item - 1];
            return RESULT_SHOW;
        }
        if (item == 5) {
            set_power_on_defaults();
            close_window();
            window_flow.current_window = W_MAIN;
            return RESULT_SHOW;
        }
        return STAY;
    }
    if (key == KEY_ESC) {
        bool changed = false;
        for (form_id f : {FORM_KELM_DEFAULTS, FORM_HP_DEFAULTS, FORM_PLOTTER_DEFAULTS, FORM_COMMON_DEFAULTS})
            changed = changed || form_table[f].changed;
        if (changed) {
            window_flow.current_window = W_DEFAULTS_QUESTION;
            return RESULT_SHOW;
        }
        close_window();
        window_flow.current_window = W_MAIN;
        return RESULT_SHOW;
    }
    return STAY;
}

int default_form(window_id w, int key) {
    if (key != KEY_ENTER && key != KEY_ESC) return STAY;
    settle_form(key == KEY_ENTER ? 1 : 2, form_of(w));
    close_window();
    window_flow.current_window = W_POWER_ON;
    return RESULT_SHOW;
}

// Windows 8, 9 (paper) and 34 (margins): apply or cancel, then close.
int paper_or_margins(window_id w, int key) {
    if (key != KEY_ENTER && key != KEY_ESC) return STAY;
    emulation_mode mode = mode_below(1);
    int action = key == KEY_ENTER ? ACTION_APPLY : ACTION_CANCEL;
    if (action == ACTION_CANCEL || mode_check(1)) {
        if (w == W_MARGINS) send_margins(mode, action);
        else apply_paper_settings(action, form_of(w), mode);
    }
    return close_and_show();
}

// Windows 14 and 15: the number typed is sent on Enter.
int number_prompt(window_id w, int key) {
    if (key == KEY_ENTER) {
        if (mode_check(1)) {
            if (w == W_COPIES) send_copies(mode_below(1));
            else send_line_spacing(mode_below(1));
        }
        return close_and_show();
    }
    if (key == KEY_ESC) return close_and_show();
    return STAY;
}

// The font download lists (windows 25, 27 and 28).
int font_window(window_id w, int key) {
    const font_family family = family_of_window(w);
    switch (key) {
        case KEY_F5:
            if (std::string path; ask_font_path(path) == 0) {
                set_font_path(family, path);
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
                if (download_family(family) == ERR_CHOOSE_DOWNLOAD) return RESULT_HELP;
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
        default: return STAY;
    }
}

// Windows 10 to 13: font selection, resident fonts, font cards, card fonts.
int font_selection(window_id w, int key) {
    const window_def& d = window_table[w];
    if (key == KEY_ESC) {
        if (w == W_CARD_FONTS) free_font_card();
        return close_and_show();
    }
    if (key != KEY_ENTER) return STAY;
    switch (w) {
        case W_FONT_SELECTION:
            if (d.current == 1 || d.current == 2) {
                window_flow.current_window = d.current == 1 ? W_RESIDENT_FONTS : W_FONT_CARDS;
                prepare_font_window(window_flow.current_window, mode_below(1));
            } else if (d.current == 3) {
                window_flow.current_window = W_SELECT_DOWNLOADED;
            }
            return RESULT_SHOW;
        case W_RESIDENT_FONTS:
            if (mode_check(2)) send_font_selection(FONT_KIND_RESIDENT, mode_below(2), d.current);
            close_window();
            return close_and_show();
        case W_FONT_CARDS:
            if (load_font_card(mode_below(2), d.first_visible + d.current - 1) == 0) {
                window_flow.current_window = W_CARD_FONTS;
                return RESULT_SHOW;
            }
            return close_and_show();
        default:  // W_CARD_FONTS
            if (mode_check(3)) send_font_selection(FONT_KIND_CARD, mode_below(3), d.first_visible + d.current);
            free_font_card();
            close_window();
            close_window();
            return close_and_show();
    }
}

// Window 30, selecting a downloaded font, and 31, deleting them.
int downloaded_list(window_id w, int key) {
    if (w == W_SELECT_DOWNLOADED) {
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
        if (mode_check(1) && delete_downloaded_fonts(window_below_top(1), key) == ERR_CHOOSE_DELETE) return RESULT_HELP;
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
int postscript_or_pen(window_id w, int key) {
    if (key != KEY_ENTER && key != KEY_ESC) return STAY;
    int action = key == KEY_ENTER ? ACTION_APPLY : ACTION_CANCEL;
    if (action == ACTION_CANCEL || mode_check(1)) {
        if (w == W_PS_DEFAULTS) send_postscript_defaults(action);
        else if (w == W_IDLE_FONTS) send_idle_fonts(action);
        else if (action == ACTION_APPLY) send_pen_thickness();
    }
    return close_and_show();
}

// Window 36: "Yes" sets the defaults; any answer goes back to the main menu.
int question(int key) {
    close_window();
    if (key == KEY_ENTER && window_table[W_DEFAULTS_QUESTION].current == 1) set_power_on_defaults();
    window_table[W_DEFAULTS_QUESTION].current = 1;
    close_window();
    window_flow.current_window = W_MAIN;
    return RESULT_SHOW;
}

}  // namespace

int dispatch_result() {
    window_id w = window_flow.window_result.window;
    int key = window_flow.window_result.key;
    // The font lists of every family.
    if (family_of_window(w) != FAMILY_NONE) return font_window(w, key);
    switch (w) {
        case W_MAIN: return main_menu(key);
        case W_KELM_MENU:
        case W_HP_MENU:
        case W_PLOTTER_MENU:
        case W_PS_MENU: return command_menu_row(w, key);
        case W_PORT_MENU: return port_menu(key);
        case W_POWER_ON: return power_on_menu(key);
        case W_KELM_DEFAULTS:
        case W_HP_DEFAULTS:
        case W_PLOTTER_DEFAULTS:
        case W_COMMON_DEFAULTS: return default_form(w, key);
        case W_DEFAULTS_QUESTION: return question(key);
        case W_PAGE_FORMAT:
        case W_PAPER:
        case W_MARGINS: return paper_or_margins(w, key);
        case W_COPIES:
        case W_LINE_SPACING: return number_prompt(w, key);
        case W_PS_DEFAULTS:
        case W_IDLE_FONTS:
        case W_PEN: return postscript_or_pen(w, key);
        case W_FONT_SELECTION:
        case W_RESIDENT_FONTS:
        case W_FONT_CARDS:
        case W_CARD_FONTS: return font_selection(w, key);
        case W_SELECT_DOWNLOADED:
        case W_DELETE_DOWNLOADED: return downloaded_list(w, key);
        case W_MESSAGE_BOX:
        case W_SEND_BOX:
        case W_SETTING_DEFAULTS:
        case W_FONT_PATH:
        case W_PRINT_FILE:
        case W_PRINTER_STATUS:
        case W_PORT_PROMPT: fallback(w);
        default:
            if (w < W_MAIN || w > W_DEFAULTS_QUESTION) fallback(w);
            return STAY;
    }
}
