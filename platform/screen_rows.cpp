#include "platform/screen_rows.h"

namespace {

constexpr int TITLE_ROW = 1;
constexpr int EMPTY_ROW = 2;                      // no window reaches it
constexpr int LAST_WINDOW_ROW = SCREEN_ROWS - 2;  // the help and status lines follow

// A row of blanks in the colours of the empty row 2.
bool blank_row(const screen_state& screen, int row) {
    const cell& ground = screen.cells[EMPTY_ROW - 1][0];
    for (const cell& c : screen.cells[row - 1])
        if (c.ch != ' ' || c.attr != ground.attr) return false;
    return true;
}

}  // namespace

screen_rows lay_out_screen_rows(int lines, const screen_state& screen) {
    screen_rows rows{};
    bool left_out[SCREEN_ROWS + 1] = {};
    if (lines < SCREEN_ROWS) left_out[EMPTY_ROW] = true;
    if (lines < SCREEN_ROWS - 1) {
        int row = LAST_WINDOW_ROW;
        while (row > EMPTY_ROW && !blank_row(screen, row)) --row;
        left_out[row > EMPTY_ROW ? row : TITLE_ROW] = true;
    }
    int next = 0;
    rows.terminal_row[0] = -1;
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        rows.terminal_row[r] = lines < MIN_TERMINAL_ROWS || left_out[r] ? -1 : next++;
    return rows;
}
