#include "fonts/font_list.h"

#include "platform/platform.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/ids.h"
#include "ui/name_end.h"
#include "ui/window_table.h"

font_list_state font_lists;

void reset_font_list_state() { font_lists = font_list_state{}; }

namespace {

font_family_slot& slot(font_family family) { return font_lists.slots[family]; }

int list_top(const window_def& w) { return w.top + w.choice_row; }

}  // namespace

font_family family_of_window(window_id window) {
    for (const family_traits& t : family_table)
        if (t.list_window == window) return t.family;
    return FAMILY_NONE;
}

window_id font_list_window(font_family family) { return family_row(family).list_window; }

const char* font_family_name(font_family family) { return family_row(family).path_name; }

int font_path_known(font_family family) { return slot(family).font_path_known; }
void set_font_path_known(font_family family, int known) { slot(family).font_path_known = known ? 1 : 0; }

namespace {

// A whole path that goes with its cut field: longer than the field holds
// and beginning with what it holds. The field may be written directly.
bool goes_with_field(const char* field, const std::string& path) {
    const size_t held = strnlen(field, FONT_PATH_FIELD);
    return held == FONT_PATH_FIELD - 1 && path.size() > held && path.size() <= FONT_PATH_MAX &&
           path.compare(0, held, field, held) == 0;
}

const std::string no_path;

}  // namespace

std::string font_path(font_family family) {
    const font_family_slot& f = slot(family);
    if (goes_with_field(f.font_path, f.long_path)) return f.long_path;
    return std::string(f.font_path, strnlen(f.font_path, FONT_PATH_FIELD));
}

char* font_path_field(font_family family) { return slot(family).font_path; }

const std::string& long_font_path(font_family family) {
    const font_family_slot& f = slot(family);
    return goes_with_field(f.font_path, f.long_path) ? f.long_path : no_path;
}

void set_long_font_path(font_family family, const std::string& path) {
    font_family_slot& f = slot(family);
    if (goes_with_field(f.font_path, path)) f.long_path = path;
}

void trim_path_separators(char* path) {
    size_t n = std::strlen(path);
    while (n > 1 && (path[n - 1] == '/' || path[n - 1] == '\\')) path[--n] = '\0';
}

void trim_path_separators(std::string& path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
}

void set_font_path(font_family family, const std::string& path) {
    font_family_slot& f = slot(family);
    std::string whole = path.substr(0, FONT_PATH_MAX);
    trim_path_separators(whole);
    std::memset(f.font_path, 0, FONT_PATH_FIELD);
    whole.copy(f.font_path, FONT_PATH_FIELD - 1);
    f.long_path = whole.size() > FONT_PATH_FIELD - 1 ? whole : std::string();
    f.font_path_known = 1;
}

std::string font_file_path(font_family family, const std::string& file_name) {
    // A list made from files named on the command line holds whole paths.
    if (!file_name.empty() && file_name[0] == '/') return file_name;
    std::string dir = locale_file_name(font_path(family));
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir + file_name;
}

int font_count(font_family family) {
    window_id w = font_list_window(family);
    if (w == W_NONE) return 0;
    int n = window_table[w].item_count;
    int have = slot(family).allocated;
    return n < have ? n : have;
}

font_entry& font_entry_at(font_family family, int index) { return slot(family).font_entries[index]; }
font_line& font_line_at(font_family family, int index) { return slot(family).font_lines[index]; }

static void clear_list_area(window_id window) {
    const window_def& w = window_table[window];
    int top = list_top(w);
    clear_rect(w.left + 1, top, w.left + w.width - 2, top + w.visible_rows - 1, w.attr);
}

void draw_font_list(window_id window, int mode) {
    const font_family family = family_of_window(window);
    if (!font_path_known(family)) {
        show_font_path_text(window);
        return;
    }
    if (!slot(family).font_list_read) {
        show_reading_box(window);
        scan_font_directory(window);
    }
    const window_def& w = window_table[window];
    if (mode == DRAW_FULL) {
        clear_list_area(window);
        draw_title(window);
    }
    int n = font_count(family);
    if (n == 0) {
        show_font_path_text(window);
        return;
    }
    // Each row is written over the whole area, so that a shorter line
    // leaves nothing of the one it replaces.
    int width = w.width - 2;
    char row_text[SCREEN_COLS + 1];
    for (int i = 0; i < w.visible_rows && w.first_visible + i < n; ++i) {
        const char* text = font_line_at(family, w.first_visible + i).text;
        int len = static_cast<int>(strnlen(text, FONT_LINE_LEN));
        if (len > width) len = width;
        std::memcpy(row_text, text, static_cast<size_t>(len));
        std::memset(row_text + len, ' ', static_cast<size_t>(width - len));
        row_text[width] = '\0';
        put_text(w.left + 1, list_top(w) + i, row_text, w.attr);
    }
}

void show_reading_box(window_id window) {
    clear_list_area(window);
    clear_to_eol(1, 24);  // the old help line goes before the wait
    const window_def& w = window_table[window];
    int x = w.left + 15, y = list_top(w) + 5;
    const std::string top = "\xC9" + std::string(45, '\xCD') + "\xBB";
    const std::string bottom = "\xC8" + std::string(45, '\xCD') + "\xBC";
    put_text(x, y, top.c_str(), colour::GREY_WINDOW);
    put_text(x, y + 1, "\xBA           Reading font data.                \xBA", colour::GREY_WINDOW);
    put_text(x, y + 2, "\xBA              Please wait.                   \xBA", colour::GREY_WINDOW);
    put_text(x, y + 3, bottom.c_str(), colour::GREY_WINDOW);
    put_text(x + 2, y + 4, std::string(46, '\xDB').c_str(), colour::BLOCK_SHADOW);
    for (int r = y + 1; r <= y + 3; ++r) put_text(x + 47, r, "\xDB", colour::BLOCK_SHADOW);
    platform().present();  // seen while the folder is read
}

void show_font_path_text(window_id window) {
    const window_def& w = window_table[window];
    const font_family family = family_of_window(window);
    if (font_path_known(family)) {
        int top = list_top(w);
        // A long path shows its end, inside the frame.
        std::string path = name_end(font_path(family), w.width - 4);
        put_text_centred(window, top + 3, "The current font path,", w.attr);
        put_text_centred(window, top + 4, path.c_str(), colour::NAME_ON_CYAN);
        put_text_centred(window, top + 5, "contains no fonts, or does not exist.", w.attr);
        put_text_centred(window, top + 7, " Press ESC to leave the menu, or ", w.attr);
        put_text_centred(window, top + 8, "   F5 to change the font path.   ", w.attr);
        return;
    }
    int top = w.top + family_row(family).path_row_offset;
    std::string last = std::string(font_family_name(family)) + " fonts are located:";
    put_text_centred(window, top + 4, "In order to download fonts to the printer, the", w.attr);
    put_text_centred(window, top + 5, "Utility must know the path where the fonts are located.", w.attr);
    put_text_centred(window, top + 7, "In the space below, enter the drive and directory where your", w.attr);
    put_text_centred(window, top + 8, last.c_str(), w.attr);
}

void show_no_downloaded_fonts(window_id window) {
    const window_def& w = window_table[window];
    put_text_centred(window, w.top + 5, "There are currently no", w.attr);
    put_text_centred(window, w.top + 6, "  fonts downloaded.   ", w.attr);
    put_text_centred(window, w.top + 8, " Press Enter to continue. ", w.attr);
}
