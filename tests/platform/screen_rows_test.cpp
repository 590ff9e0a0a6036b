#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen_rows.h"

namespace {

constexpr uint8_t GROUND = 0x17;

// A screen of blank rows in one colour, with something on the rows given.
screen_state screen_with(const std::vector<int>& used) {
    screen_state s;
    for (auto& row : s.cells)
        for (cell& c : row) c = cell{' ', GROUND};
    for (int r : used) s.cells[r - 1][40] = cell{'x', GROUND};
    return s;
}

std::vector<int> rows_left_out(const screen_rows& rows) {
    std::vector<int> out;
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        if (rows.terminal_row[r] < 0) out.push_back(r);
    return out;
}

}  // namespace

TEST(ScreenRows, ShorterTerminalsLeaveOutRowsNothingNeeds) {
    std::vector<int> all_windows;  // rows 3 to 23 all hold something
    for (int r = 3; r <= 23; ++r) all_windows.push_back(r);
    std::vector<int> but_six = all_windows;
    but_six.erase(but_six.begin() + 3);
    screen_state shadow_row = screen_with({3, 4});
    for (cell& c : shadow_row.cells[22]) c.attr = 0x0F;  // blanks in another colour hold something
    struct {
        const char* what;
        int lines;
        screen_state screen;
        std::vector<int> left_out;
    } cases[] = {
        {"25 rows show all", 25, screen_with({1, 24, 25}), {}},
        {"more rows show all", 40, screen_with({}), {}},
        {"24 rows leave out row 2", 24, screen_with(all_windows), {2}},
        // At 23 rows also the blank row nearest the help line...
        {"a main menu", 23, screen_with({1, 4, 5, 18, 19, 21, 22, 24, 25}), {2, 23}},
        {"a blank row inside", 23, screen_with(but_six), {2, 6}},
        {"blanks in another colour", 23, shadow_row, {2, 22}},
        // ...or, with no blank row, the title.
        {"a window reaching row 23", 23, screen_with(all_windows), {1, 2}},
        {"below 23 rows nothing", 22, screen_with({}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen_rows rows = lay_out_screen_rows(c.lines, c.screen);
        if (c.lines < MIN_TERMINAL_ROWS) {
            EXPECT_EQ(rows_left_out(rows).size(), static_cast<size_t>(SCREEN_ROWS));
            continue;
        }
        EXPECT_EQ(rows_left_out(rows), c.left_out);
        // The rows shown fill the terminal from its top, in order.
        int next = 0;
        for (int r = 1; r <= SCREEN_ROWS; ++r) {
            if (rows.terminal_row[r] < 0) continue;
            EXPECT_EQ(rows.terminal_row[r], next++) << r;
        }
        EXPECT_EQ(next, c.lines < SCREEN_ROWS ? c.lines : SCREEN_ROWS);
    }
}
