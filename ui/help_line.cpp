#include "ui/help_line.h"

#include <cstring>
#include <string>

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
const char commands[] = "Highlight the desired command and press " ENTER_SYM ", or press the corresponding letter";
const char select[] = "ESC=Cancel                  " ARROWS " to move cursor                   " ENTER_SYM " to Select";
const char change[] = "ESC=Cancel                   " ARROWS " to move cursor          +/- to change values";
const char cont[] = "ESC=Cancel                                                     " ENTER_SYM " to Continue";
const char del[] = "F7 = Delete All           Space = Select/Deselect               " ENTER_SYM " to Delete";
}  // namespace help

static_assert(sizeof(help::commands) - 1 == 78);
static_assert(sizeof(help::select) - 1 == 78);
static_assert(sizeof(help::change) - 1 == 77);
static_assert(sizeof(help::cont) - 1 == 78);
static_assert(sizeof(help::del) - 1 == 77);

namespace {

enum help_kind : uint8_t { HELP_NONE, HELP_MAIN, HELP_COMMANDS, HELP_SELECT, HELP_CHANGE, HELP_CONTINUE, HELP_DELETE, HELP_OWNER };

struct window_help {
    window_id window;
    help_kind kind;
};

// The help line of each window; the rest have none.
constexpr window_help help_rows[] = {
    {W_MAIN, HELP_MAIN},
    {W_KELM_MENU, HELP_COMMANDS},
    {W_HP_MENU, HELP_COMMANDS},
    {W_PLOTTER_MENU, HELP_COMMANDS},
    {W_PS_MENU, HELP_COMMANDS},
    {W_PORT_MENU, HELP_SELECT},
    {W_PAGE_FORMAT, HELP_CHANGE},
    {W_PAPER, HELP_CHANGE},
    {W_FONT_SELECTION, HELP_SELECT},
    {W_RESIDENT_FONTS, HELP_SELECT},
    {W_FONT_CARDS, HELP_SELECT},
    {W_CARD_FONTS, HELP_SELECT},
    {W_COPIES, HELP_CONTINUE},
    {W_LINE_SPACING, HELP_CONTINUE},
    {W_POWER_ON, HELP_SELECT},
    {W_KELM_DEFAULTS, HELP_CHANGE},
    {W_HP_DEFAULTS, HELP_CHANGE},
    {W_PLOTTER_DEFAULTS, HELP_CHANGE},
    {W_COMMON_DEFAULTS, HELP_CHANGE},
    {W_PS_DEFAULTS, HELP_CHANGE},
    {W_IDLE_FONTS, HELP_CHANGE},
    {W_PCL_DOWNLOAD, HELP_OWNER},
    {W_PEN, HELP_SELECT},
    {W_TYPE1_DOWNLOAD, HELP_OWNER},
    {W_KELM_DOWNLOAD, HELP_OWNER},
    {W_SELECT_DOWNLOADED, HELP_SELECT},
    {W_DELETE_DOWNLOADED, HELP_DELETE},
    {W_MARGINS, HELP_CHANGE},
    {W_PORT_PROMPT, HELP_OWNER},
    {W_DEFAULTS_QUESTION, HELP_SELECT},
};

help_kind help_of(window_id w) {
    for (const window_help& r : help_rows)
        if (r.window == w) return r.kind;
    return HELP_NONE;
}

status_values no_status() { return {}; }
status_values (*status_source)() = no_status;

}  // namespace

void set_status_source(status_values (*source)()) { status_source = source ? source : no_status; }

void draw_help_line() {
    clear_to_eol(1, 24);
    window_id w = window_flow.current_window;
    switch (help_of(w)) {
        case HELP_MAIN:
            put_text(2, 24, help::quit, 0x1E);
            put_text(51, 24, help::print_doc, 0x1E);
            break;
        case HELP_COMMANDS: put_text(2, 24, help::commands, 0x1E); break;
        case HELP_SELECT: put_text(2, 24, help::select, 0x1E); break;
        case HELP_CHANGE: put_text(2, 24, help::change, 0x1E); break;
        case HELP_CONTINUE: put_text(2, 24, help::cont, 0x1E); break;
        case HELP_DELETE: put_text(2, 24, help::del, 0x1E); break;
        case HELP_OWNER:
            if (hooks_of(w).draw_help) hooks_of(w).draw_help(w);
            break;
        case HELP_NONE: break;
    }
}

void draw_status_line(int values_only) {
    if (values_only == 0) {
        clear_to_eol(1, 25);
        put_text(2, 25, "Emulation Mode:", 0x17);
        put_text(52, 25, "Printer Port:", 0x17);
    }
    status_values values = status_source();
    if (values.mode_name) put_text(18, 25, values.mode_name, 0x1F);
    clear_to_eol(66, 25);
    // A longer name (a whole file path) shows its end.
    put_text(66, 25, name_end(values.port_name, 15).c_str(), 0x1F);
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
