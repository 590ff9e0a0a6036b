// Which rows of the 80x25 screen a shorter terminal shows. At 24 rows the
// empty row 2 is left out. At 23 rows one more goes: the window area's
// blank row nearest the help line, or, when every row there holds
// something, the title row; the windows, the help line and the status line
// always stay whole.
#pragma once
#include "platform/screen.h"

// The fewest terminal rows the screen is shown on.
constexpr int MIN_TERMINAL_ROWS = SCREEN_ROWS - 2;

struct screen_rows {
    int terminal_row[SCREEN_ROWS + 1];  // by screen row (1-based); -1: not shown
    bool operator==(const screen_rows&) const = default;
};

// The rows for a terminal of `lines` rows showing `screen`; none is shown
// below MIN_TERMINAL_ROWS.
screen_rows lay_out_screen_rows(int lines, const screen_state& screen);
