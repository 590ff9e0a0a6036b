#include "ui/help_line.h"

#include <cstring>
#include <string>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "fonts/font_list.h"
#include "printer/port.h"
#include "ui/draw.h"
#include "ui/window_table.h"

#define ENTER_SYM "\x11\xC4\xD9"
#define ARROWS "\x18,\x19"

namespace help {
const char print_doc[] = "F10 = Print Documentation";
const char quit[] = "ESC or F3 = Quit";
const char commands[] = "Highlight the desired command and press " ENTER_SYM ", or press the corresponding letter";
const char select[] = "ESC=Cancel                  " ARROWS " to move cursor                   " ENTER_SYM " to Select";
const char change[] = "ESC=Cancel                   " ARROWS " to move cursor          +/- to change values";
const char cont[] = "ESC=Cancel                                                     " ENTER_SYM " to Continue";
const char del[] = "F7 = Delete All           Space = Select/Deselect               " ENTER_SYM " to Delete";
const char space[] = "Space = Select/Deselect";
const char refresh[] = "F6 = Refresh Font Info";
const char exit_menu[] = "ESC = Exit menu";
const char change_path[] = "F5 = Change Font Path";
const char enter_path[] = "Enter the font path and press " ENTER_SYM ", or press ESC to cancel.";
}  // namespace help

static_assert(sizeof(help::commands) - 1 == 78);
static_assert(sizeof(help::select) - 1 == 78);
static_assert(sizeof(help::change) - 1 == 77);
static_assert(sizeof(help::cont) - 1 == 78);
static_assert(sizeof(help::del) - 1 == 77);
static_assert(sizeof(help::enter_path) - 1 == 58);

const char* mode_status_name(int mode) {
    static const char* const names[] = {" KELM     ", " HP       ", " Plotter  ", "PostScript"};
    return (mode >= 1 && mode <= 4) ? names[mode - 1] : nullptr;
}

static void font_list_help(int w) {
    int family = family_of_window(w);
    clear_to_eol(40, 25);
    if (font_path_known(family)) {
        if (window_table[w].item_count != 0) {
            put_text(3, 24, help::space, 0x1E);
            put_text(56, 24, help::refresh, 0x1E);
        } else {
            put_text(3, 24, help::exit_menu, 0x1E);
        }
        put_text(31, 24, help::change_path, 0x1E);
    } else {
        put_text(11, 24, help::enter_path, 0x1E);
    }
    put_text(34, 25, "Font Path:", 0x17);
    std::string path = font_path(family);
    // At most 39 characters, and never past column 80.
    if (path.size() > 36) path.resize(36);
    put_text(45, 25, path.c_str(), 0x1F);
}

void draw_help_line() {
    clear_to_eol(1, 24);
    int w = core.current_window;
    switch (w) {
        case 1:
            put_text(2, 24, help::quit, 0x1E);
            put_text(51, 24, help::print_doc, 0x1E);
            break;
        case 2: case 3: case 4: case 5:
            put_text(2, 24, help::commands, 0x1E);
            break;
        case 6: case 10: case 11: case 12: case 13: case 18: case 26: case 30: case 36:
            put_text(2, 24, help::select, 0x1E);
            break;
        case 8: case 9: case 19: case 20: case 21: case 22: case 23: case 24: case 34:
            put_text(2, 24, help::change, 0x1E);
            break;
        case 14: case 15:
            put_text(2, 24, help::cont, 0x1E);
            break;
        case 31:
            put_text(2, 24, help::del, 0x1E);
            break;
        case 25: case 27: case 28:
            font_list_help(w);
            break;
        default:
            break;
    }
}

void draw_status_line(int values_only) {
    if (values_only == 0) {
        clear_to_eol(1, 25);
        put_text(2, 25, "Emulation Mode:", 0x17);
        put_text(52, 25, "Printer Port:", 0x17);
    }
    if (const char* name = mode_status_name(mode_state.current_mode)) put_text(18, 25, name, 0x1F);
    clear_to_eol(66, 25);
    // A longer name (a whole file path) shows its end, where the file is named.
    std::string name = port.port_name;
    if (name.size() > 15) name = "..." + name.substr(name.size() - 12);
    put_text(66, 25, name.c_str(), 0x1F);
}

void remove_notice() {
    clear_to_eol(1, 21);
    clear_to_eol(1, 22);
    window_table[1].items[3] = MAIN_ITEM4_PLAIN;
    draw_window_contents();
    show_selection(1);
    core.notice_shown = 0;
    draw_help_line();
}
