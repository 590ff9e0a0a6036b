#include "fonts/font_id.h"

#include <cstdio>
#include <cstring>

#include "fonts/downloaded_fonts.h"
#include "fonts/family_traits.h"
#include "fonts/font_list.h"
#include "platform/keys.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/text_field.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

constexpr char MARK_RIGHT = '\x10';
constexpr char MARK_LEFT = '\x11';

int current_index(const window_def& w) { return w.first_visible + w.current - 1; }

// Columns 0 to 5 of a KELM or PCL line: a blank and the ID or "_____".
void write_id_column(font_line& line, unsigned id) {
    char column[16];
    if (id) std::snprintf(column, sizeof column, " %5u", id);
    else std::memcpy(column, " _____", 7);
    std::memcpy(line.text, column, 6);
}

void write_marks(font_line& line, bool marked) {
    line.text[0] = line.text[1] = marked ? MARK_RIGHT : ' ';
    line.text[70] = line.text[71] = marked ? MARK_LEFT : ' ';
}

}  // namespace

bool font_id_in_use(int id) {
    const font_family family = family_of_window(window_flow.current_window);
    if (gives_ids(family)) {
        int n = font_count(family);
        for (int i = 0; i < n; ++i)
            if (font_entry_at(family, i).id == id) return true;
    }
    return downloaded_font_id_in_use(id) != 0;
}

int next_free_font_id() {
    for (int id = 1; id <= 98; ++id)
        if (!font_id_in_use(id)) return id;
    return 99;
}

int edit_font_id(window_id window, int key, int& key_pending) {
    const font_family family = family_of_window(window);
    if (!gives_ids(family)) return key;
    const window_def& w = window_table[window];
    int index = current_index(w);
    if (index < 0 || index >= font_count(family)) return key;
    font_entry& entry = font_entry_at(family, index);
    if (key == KEY_SPACE) {
        entry.id = entry.id ? 0 : static_cast<uint16_t>(next_free_font_id());
    } else if (key >= '0' && key <= '9') {
        uint16_t old_id = entry.id;
        entry.id = 0;
        int cancelled = 0;
        int row = w.top + w.choice_row + w.current - 1;
        const int32_t upper = family_row(family).highest_id;
        key = id_field(w.left + 2, row, 5, w.attr, key, key_pending, cancelled, END_ON_ARROWS, upper, 1);
        if (cancelled) {
            entry.id = old_id;
        } else {
            int id = typed_input.input_number;
            if (font_id_in_use(id)) report_error(ERR_ID_USED);
            else entry.id = static_cast<uint16_t>(id);
        }
    }
    write_id_column(font_line_at(family, index), entry.id);
    return key;
}

void toggle_font_mark(window_id window) {
    const font_family family = family_of_window(window);
    if (gives_ids(family)) return;
    const window_def& w = window_table[window];
    int index = current_index(w);
    if (index < 0 || index >= font_count(family)) return;
    font_entry& entry = font_entry_at(family, index);
    entry.id = entry.id ? 0 : 1;
    write_marks(font_line_at(family, index), entry.id != 0);
}

void clear_font_marks(font_family family) {
    int n = font_count(family);
    for (int i = 0; i < n; ++i) {
        font_entry_at(family, i).id = 0;
        if (gives_ids(family)) std::memcpy(font_line_at(family, i).text + 1, "_____", 5);
        else write_marks(font_line_at(family, i), false);
    }
}
