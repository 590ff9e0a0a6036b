#include "platform/screen.h"

screen_state cell_screen;

void screen_reset() { cell_screen = screen_state{}; }

static bool inside(int left, int top, int right, int bottom) {
    return left >= 1 && top >= 1 && right <= SCREEN_COLS && bottom <= SCREEN_ROWS && left <= right && top <= bottom;
}

bool screen_write_rect(int left, int top, int right, int bottom, const cell* cells) {
    if (!inside(left, top, right, bottom)) return false;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) cell_screen.cells[r - 1][c - 1] = *cells++;
    return true;
}

bool screen_read_rect(int left, int top, int right, int bottom, cell* cells) {
    if (!inside(left, top, right, bottom)) return false;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) *cells++ = cell_screen.cells[r - 1][c - 1];
    return true;
}

void screen_move_cursor(int col, int row) {
    if (col < 1 || col > SCREEN_COLS || row < 1 || row > SCREEN_ROWS) return;
    cell_screen.cursor_col = col;
    cell_screen.cursor_row = row;
}

void screen_clear_eol() {
    for (int c = cell_screen.cursor_col; c <= SCREEN_COLS; ++c)
        cell_screen.cells[cell_screen.cursor_row - 1][c - 1] = cell{' ', cell_screen.fill_attr};
}

void screen_clear() {
    for (auto& row : cell_screen.cells)
        for (auto& c : row) c = cell{' ', cell_screen.fill_attr};
}

cursor_look screen_cursor_look() {
    if (cell_screen.cursor_start_byte & 0x20) return CURSOR_LOOK_HIDDEN;
    int start = cell_screen.cursor_start_byte & 0x1F, end = cell_screen.cursor_end_byte & 0x1F;
    return (end - start <= 1) ? CURSOR_LOOK_UNDERLINE : CURSOR_LOOK_NORMAL;
}
