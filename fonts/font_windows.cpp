#include "fonts/font_windows.h"

#include <string>

#include "fonts/downloaded_fonts.h"
#include "fonts/font_id.h"
#include "fonts/font_list.h"
#include "fonts/font_scan.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/ids.h"
#include "ui/text_field.h"
#include "ui/window_hooks.h"
#include "ui/window_table.h"

#define ENTER_SYM "\x11\xC4\xD9"

namespace {

namespace help {
const char space[] = "Space = Select/Deselect";
const char refresh[] = "F6 = Refresh Font Info";
const char exit_menu[] = "ESC = Exit menu";
const char change_path[] = "F5 = Change Font Path";
const char enter_path[] = "Enter the font path and press " ENTER_SYM ", or press ESC to cancel.";
}  // namespace help

static_assert(sizeof(help::enter_path) - 1 == 58);

void font_list_help(window_id w) {
    const font_family family = family_of_window(w);
    clear_to_eol(40, 25);
    if (font_path_known(family)) {
        if (window_table[w].item_count != 0) {
            put_text(3, 24, help::space, colour::HELP_LINE);
            put_text(56, 24, help::refresh, colour::HELP_LINE);
        } else {
            put_text(3, 24, help::exit_menu, colour::HELP_LINE);
        }
        put_text(31, 24, help::change_path, colour::HELP_LINE);
    } else {
        put_text(11, 24, help::enter_path, colour::HELP_LINE);
    }
    put_text(34, 25, "Font Path:", colour::STATUS_LABEL);
    std::string path = font_path(family);
    // At most 39 characters, and never past column 80.
    if (path.size() > 36) path.resize(36);
    put_text(45, 25, path.c_str(), colour::STATUS_VALUE);
}

// Asks for the font directory the first time a font list opens.
int font_path_step(window_id w) {
    window_def& d = window_table[w];
    const font_family family = family_of_window(w);
    if (font_path_known(family)) return 0;
    int cancelled = 0;
    int row = d.top + 11 + family_row(family).path_row_offset;
    std::string path;
    name_field(d.left + (d.width - 60) / 2, row, FONT_PATH_FIELD - 1, LONG_NAME_MAX, "", d.attr, path, cancelled);
    if (cancelled || path.empty()) return KEY_ESC;
    set_font_path(family, path);
    show_reading_box(w);
    scan_font_directory(w);
    draw_font_list(w, DRAW_FULL);
    show_selection(w);
    return 0;
}

// Space marks a Type 1 font; Space or a digit edits a download ID.
int font_list_key(window_id w, int key, int& key_pending) {
    if (window_kind_of(w) == WIN_TYPE1_FONTS) {
        toggle_font_mark(w);
    } else {
        key = edit_font_id(w, key, key_pending);
        if (key == KEY_ESC || key == KEY_F3 || key == KEY_ENTER) key = 0;
    }
    draw_font_list(w, DRAW_FULL);
    show_selection(w);
    return key;
}

int delete_list_key(window_id w, int key, int&) {
    toggle_delete_mark();
    draw_list_rows(w, DRAW_FULL);
    show_selection(w);
    return key;
}

int lowest_free_id() { return next_free_font_id(); }

const window_hooks download_list{draw_font_list, nullptr, font_list_key, font_path_step, font_list_help};
const window_hooks select_list{nullptr, show_no_downloaded_fonts, nullptr, nullptr, nullptr};
const window_hooks delete_list{nullptr, show_no_downloaded_fonts, delete_list_key, nullptr, nullptr};

}  // namespace

void register_font_windows() {
    set_window_hooks(HOOKS_FONT_LIST, &download_list);
    set_window_hooks(HOOKS_SELECT_LIST, &select_list);
    set_window_hooks(HOOKS_DELETE_LIST, &delete_list);
    set_free_id_source(lowest_free_id);
}
