#include "ui/draw.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "ui/colours.h"
#include "ui/ids.h"
#include "ui/video.h"
#include "ui/window_hooks.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

static int text_attr(int attr) { return video_setup.monochrome ? colour::MONO_TEXT : (attr & 0xFF); }

void put_text(int col, int row, const char* text, int attr) {
    size_t n = std::strlen(text);
    if (n == 0) return;
    cell buf[SCREEN_COLS];
    // Text that would run past the right edge is cut there.
    if (col >= 1 && col <= SCREEN_COLS && n > static_cast<size_t>(SCREEN_COLS - col + 1))
        n = static_cast<size_t>(SCREEN_COLS - col + 1);
    if (n > SCREEN_COLS) n = SCREEN_COLS;
    uint8_t a = static_cast<uint8_t>(text_attr(attr));
    for (size_t i = 0; i < n; ++i) buf[i] = cell{static_cast<uint8_t>(text[i]), a};
    screen_write_rect(col, row, col + static_cast<int>(n) - 1, row, buf);
}

void put_text_centred(window_id window, int row, const char* text, int attr) {
    const window_def& w = window_table[window];
    int len = static_cast<int>(std::strlen(text));
    put_text(w.left + w.width / 2 - len / 2, row, text, attr);
}

void clear_rect(int left, int top, int right, int bottom, int attr) {
    if (right < left || bottom < top) return;
    int n = (right - left + 1) * (bottom - top + 1);
    std::vector<cell> buf(static_cast<size_t>(n), cell{' ', static_cast<uint8_t>(text_attr(attr))});
    screen_write_rect(left, top, right, bottom, buf.data());
}

static void set_row_attr(int col, int row, int len, uint8_t attr) {
    if (len > 80) len = 80;
    if (len <= 0) return;
    cell buf[SCREEN_COLS];
    if (!screen_read_rect(col, row, col + len - 1, row, buf)) return;
    for (int i = 0; i < len; ++i) buf[i].attr = attr;
    screen_write_rect(col, row, col + len - 1, row, buf);
}

void highlight_row(int col, int row, int len) {
    set_row_attr(col, row, len, video_setup.monochrome ? colour::MONO_BAR : colour::SELECTION_BAR);
}

void unhighlight_row(int col, int row, int len, window_id window) {
    uint8_t a = video_setup.monochrome ? colour::MONO_TEXT : static_cast<uint8_t>(window_table[window].attr & 0x7F);
    set_row_attr(col, row, len, a);
}

void clear_to_eol(int col, int row) {
    screen_move_cursor(col, row);
    screen_clear_eol();
}

int frame_attr(window_id window) {
    int bg = (window_table[window].attr >> 4) & 0x0F;
    if (bg == 15) return colour::WHITE_FRAME;
    if (bg == 3) return colour::CYAN_WINDOW;
    return bg << 4;
}

void draw_frame_of(window_id id) {
    const window_def& w = window_table[id];
    int a = frame_attr(id);
    std::string top = "\xDA" + std::string(w.width - 2, '\xC4') + "\xBF";
    std::string mid = "\xB3" + std::string(w.width - 2, ' ') + "\xB3";
    std::string bottom = "\xC0" + std::string(w.width - 2, '\xC4') + "\xD9";
    put_text(w.left, w.top, top.c_str(), a);
    for (int r = w.top + 1; r <= w.top + w.height - 2; ++r) put_text(w.left, r, mid.c_str(), a);
    put_text(w.left, w.top + w.height - 1, bottom.c_str(), a);
    std::string shadow(w.width, ' ');
    put_text(w.left + 2, w.top + w.height, shadow.c_str(), colour::SHADOW);
    for (int r = w.top + 1; r <= w.top + w.height; ++r) put_text(w.left + w.width, r, "  ", colour::SHADOW);
    if (description_of(id).lettered) {
        for (int j = 0; j <= w.height - 3; ++j) {
            char letter[3] = {static_cast<char>('A' + j), ':', '\0'};
            put_text(w.left + 2, w.top + 1 + j, letter, a);
        }
    }
}

void draw_frame() { draw_frame_of(window_flow.current_window); }

void draw_title(window_id id) {
    const window_def& w = window_table[id];
    if (!w.title) return;
    int len = static_cast<int>(std::strlen(w.title));
    put_text(w.left + w.width / 2 - len / 2 - 1, w.top, w.title, w.attr);
}

static void draw_static_lines(window_id id) {
    const window_def& w = window_table[id];
    int row = w.top + w.text_row;
    for (int i = 0; i < WINDOW_ITEMS && w.items[i]; ++i, row += w.line_step) {
        int col = w.left + 2;
        if (w.kind & WIN_CENTRED) {
            int len = static_cast<int>(std::strlen(w.items[i]));
            col = w.left + w.width / 2 - len / 2 - 1;
        }
        put_text(col, row, w.items[i], w.attr);
    }
}

void draw_window_contents() {
    window_id id = window_flow.current_window;
    draw_title(id);
    int k = window_kind_of(id);
    switch (k) {
        case WIN_LIST: draw_list_rows(id, DRAW_FULL); break;
        case WIN_TYPE1_FONTS: break;
        default: draw_static_lines(id); break;
    }
    if (k >= WIN_KELM_FONTS && hooks_of(id).draw_rows) hooks_of(id).draw_rows(id, DRAW_FULL);
    if (k == WIN_FORM) draw_fields(id, 2, 1);
}

void draw_list_rows(window_id id, int mode) {
    const window_def& w = window_table[id];
    int c = description_of(id).lettered ? w.left + 5 : w.left + 2;
    int r0 = w.top + w.choice_row;
    if (mode == DRAW_FULL) {
        clear_rect(c - 1, r0, c + w.width - 7, r0 + w.visible_rows - 1, w.attr);
        draw_title(id);
    }
    int n = w.visible_rows < w.item_count ? w.visible_rows : w.item_count;
    for (int i = 0; i < n && w.list_text; ++i) put_text(c, r0 + i, list_item(w, w.first_visible + i), w.attr);
    draw_more_markers(id);
    if (n == 0 && hooks_of(id).draw_empty) hooks_of(id).draw_empty(id);
}

void draw_more_markers(window_id id) {
    const window_def& w = window_table[id];
    bool below = w.first_visible + w.visible_rows < w.item_count;
    bool above = w.first_visible > 0;
    if (!below && !above) return;
    int x = w.left + w.width - 13;
    put_text(x, w.top, " more", colour::MORE_MARKER);
    put_text(x + 5, w.top, "     ", colour::MORE_MARKER);
    if (above) put_text(x + 6, w.top, "\x18", colour::MORE_MARKER);
    if (below) put_text(x + 8, w.top, "\x19", colour::MORE_MARKER);
}

bar_place selection_bar(window_id id, int k) {
    const window_def& w = window_table[id];
    int row = w.top + w.choice_row + (k - 1) * w.line_step;
    int kind = w.kind & WIN_KIND_MASK;
    if (kind == WIN_MENU) return {w.left + 2, row, w.width - 4};
    if (kind == WIN_LIST && description_of(id).lettered) return {w.left + 4, row, w.width - 6};
    return {w.left + 1, row, w.width - 2};
}

static bool has_list_bar(int kind) { return kind == WIN_LIST || kind >= WIN_KELM_FONTS; }

int show_selection(window_id id) {
    window_def& w = window_table[id];
    int kind = w.kind & WIN_KIND_MASK;
    if (kind == WIN_TEXT || kind == WIN_NUMBER || kind == WIN_ENTRY || kind == WIN_FORM) return 0;
    if (has_list_bar(kind)) {
        int n = w.visible_rows < w.item_count ? w.visible_rows : w.item_count;
        if (n == 0) return 0;
    }
    if (w.current == 0 || w.current > w.visible_rows) w.current = 1;
    bar_place b = selection_bar(id, w.current);
    highlight_row(b.col, b.row, b.len);
    screen_move_cursor(1, 25);
    return 1;
}

void move_selection(int choice, int first, window_id id) {
    window_def& w = window_table[id];
    int kind = w.kind & WIN_KIND_MASK;
    if (kind == WIN_MENU) {
        if (choice == w.current) return;
        bar_place old = selection_bar(id, w.current);
        unhighlight_row(old.col, old.row, old.len, id);
        bar_place now = selection_bar(id, choice);
        highlight_row(now.col, now.row, now.len);
        w.current = static_cast<uint8_t>(choice);
        return;
    }
    if (!has_list_bar(kind)) return;
    if (choice == w.current && first == w.first_visible) return;
    bar_place old = selection_bar(id, w.current);
    unhighlight_row(old.col, old.row, old.len, id);
    w.current = static_cast<uint8_t>(choice);
    bool scrolled = first != w.first_visible;
    w.first_visible = static_cast<uint16_t>(first);
    if (scrolled) {
        if (kind == WIN_LIST) draw_list_rows(id, DRAW_ROWS);
        else if (hooks_of(id).draw_rows) hooks_of(id).draw_rows(id, DRAW_ROWS);
    }
    bar_place now = selection_bar(id, choice);
    highlight_row(now.col, now.row, now.len);
}

void draw_field(window_id id, int f, int look) {
    const window_def& w = window_table[id];
    const field_def& fd = form_table[id].fields[f];
    int attr;
    if (video_setup.monochrome) attr = look == 1 ? colour::MONO_TEXT : colour::MONO_BAR;
    else attr = look == 1 ? (w.attr & 0xFF) : colour::SELECTION_BAR;
    // put_text turns every attribute into MONO_TEXT in monochrome; write the
    // field's own attribute directly instead.
    int col = w.left + fd.col, row = w.top + fd.row;
    std::string text;
    char buf[64];
    switch (fd.field_kind) {
        case FIELD_CHOICE: text = static_cast<const char* const*>(fd.data)[fd.value]; break;
        case FIELD_REAL:
            std::snprintf(buf, sizeof buf, "%5.2f", static_cast<double>(*static_cast<float*>(fd.data)));
            text = buf;
            text.resize(fd.value, ' ');
            break;
        case FIELD_UNSIGNED:
            std::snprintf(buf, sizeof buf, "%*u", static_cast<int>(fd.value & 31),
                          static_cast<unsigned>(*static_cast<uint16_t*>(fd.data)));
            text = buf;
            text.resize(fd.value, ' ');
            break;
        case FIELD_BAR:
            if (look == 1) unhighlight_row(col, row, w.width - 4, id);
            else highlight_row(col, row, w.width - 4);
            return;
        default: return;
    }
    if (text.empty()) return;
    std::vector<cell> cells;
    for (unsigned char ch : text) cells.push_back(cell{ch, static_cast<uint8_t>(attr)});
    screen_write_rect(col, row, col + static_cast<int>(cells.size()) - 1, row, cells.data());
}

void draw_fields(window_id id, int mode, int look) {
    const window_def& w = window_table[id];
    if (!form_table[id].fields) return;
    if (mode == 2) {
        for (int f = 0; f < w.item_count; ++f) draw_field(id, f, 1);
    } else {
        draw_field(id, w.current, look);
    }
}
