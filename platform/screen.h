// The 80x25 text screen: code page 437 characters with PC attributes.
// This array is the only record of what is shown; the terminal backend
// renders it, tests read it back.
#pragma once
#include <cstdint>

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

struct cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const cell&) const = default;
};

enum cursor_look { CURSOR_LOOK_HIDDEN, CURSOR_LOOK_UNDERLINE, CURSOR_LOOK_NORMAL };

struct screen_state {
    cell cells[SCREEN_ROWS][SCREEN_COLS];
    int cursor_col = 1;  // 1-based
    int cursor_row = 1;
    // Cursor shape as the PC video service holds it: start line byte (bit 5
    // set = off) and end line byte.
    uint8_t cursor_start_byte = 0x06;
    uint8_t cursor_end_byte = 0x07;
    uint8_t fill_attr = 0x07;  // attribute of cells cleared by clear_eol/clear
    int video_mode = 3;        // 3 = 80-column colour text, 7 or 2 = monochrome
};

extern screen_state cell_screen;

void screen_reset();

// 1-based inclusive rectangles. Returns false (and does nothing) when any
// part lies outside the screen. `cells` holds the rectangle row by row.
bool screen_write_rect(int left, int top, int right, int bottom, const cell* cells);
bool screen_read_rect(int left, int top, int right, int bottom, cell* cells);

void screen_move_cursor(int col, int row);
void screen_clear_eol();  // from the cursor to the end of its row, in fill_attr
void screen_clear();      // whole screen in fill_attr

cursor_look screen_cursor_look();
