#include "ui/help_line.h"

#include <cstring>
#include <string>

#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/ids.h"
#include "ui/name_end.h"
#include "ui/window_hooks.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

#define ENTER_SYM "\x11\xC4\xD9"
#define ARROWS "\x18,\x19"

namespace help {
const char print_doc[] = "F10 = Print Documentation";
const char quit[] = "ESC or F3 = Quit";
const char commands[] = "Highlight the desired command and press " ENTER_SYM ", or its letter  F1 = What It Sends";
const char select[] = "ESC=Cancel                  " ARROWS " to move cursor                   " ENTER_SYM " to Select";
const char change[] = "ESC=Cancel    " ARROWS " to move cursor    +/- to change values    F1 = What It Sends";
const char cont[] = "ESC=Cancel                                                     " ENTER_SYM " to Continue";
const char explain[] = ARROWS " PgUp PgDn to scroll                                 Any other key to Close";
const char del[] = "F7 = Delete All           Space = Select/Deselect               " ENTER_SYM " to Delete";
}  // namespace help

static_assert(sizeof(help::commands) - 1 == 78);
static_assert(sizeof(help::select) - 1 == 78);
static_assert(sizeof(help::change) - 1 == 78);
static_assert(sizeof(help::cont) - 1 == 78);
static_assert(sizeof(help::del) - 1 == 77);
static_assert(sizeof(help::explain) - 1 == 78);

namespace {

status_values no_status() { return {}; }
status_values (*status_source)() = no_status;

}  // namespace

void set_status_source(status_values (*source)()) { status_source = source ? source : no_status; }

void draw_help_line() {
    clear_to_eol(1, 24);
    window_id w = window_flow.current_window;
    switch (description_of(w).help) {
        case HELP_MAIN:
            put_text(2, 24, help::quit, colour::HELP_LINE);
            put_text(51, 24, help::print_doc, colour::HELP_LINE);
            break;
        case HELP_COMMANDS: put_text(2, 24, help::commands, colour::HELP_LINE); break;
        case HELP_SELECT: put_text(2, 24, help::select, colour::HELP_LINE); break;
        case HELP_CHANGE: put_text(2, 24, help::change, colour::HELP_LINE); break;
        case HELP_CONTINUE: put_text(2, 24, help::cont, colour::HELP_LINE); break;
        case HELP_DELETE: put_text(2, 24, help::del, colour::HELP_LINE); break;
        case HELP_EXPLAIN: put_text(2, 24, help::explain, colour::HELP_LINE); break;
        case HELP_OWNER:
            if (hooks_of(w).draw_help) hooks_of(w).draw_help(w);
            break;
        case HELP_NONE: break;
    }
}

void draw_status_line(int values_only) {
    if (values_only == 0) {
        clear_to_eol(1, 25);
        put_text(2, 25, "Emulation Mode:", colour::STATUS_LABEL);
        put_text(52, 25, "Printer Port:", colour::STATUS_LABEL);
    }
    status_values values = status_source();
    if (values.mode_name) put_text(18, 25, values.mode_name, colour::STATUS_VALUE);
    clear_to_eol(66, 25);
    // A longer name (a whole file path) shows its end.
    put_text(66, 25, name_end(values.port_name, 15).c_str(), colour::STATUS_VALUE);
}

void remove_notice() {
    clear_to_eol(1, 21);
    clear_to_eol(1, 22);
    window_table[W_MAIN].items[3] = MAIN_ITEM4_PLAIN;
    draw_window_contents();
    show_selection(W_MAIN);
    window_flow.notice_shown = 0;
    draw_help_line();
}
