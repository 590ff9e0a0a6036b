#include <gtest/gtest.h>

#include "platform/terminal.h"

TEST(TerminalRows, TwentyFourRowsLeaveOutRowTwo) {
    struct {
        int screen_row, lines, want;
    } cases[] = {
        {1, 25, 0}, {2, 25, 1}, {25, 25, 24}, {1, 40, 0}, {25, 40, 24},
        {1, 24, 0}, {2, 24, -1}, {3, 24, 1}, {25, 24, 23},
        {1, 23, -1}, {0, 25, -1}, {26, 25, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminal_row(c.screen_row, c.lines), c.want) << c.screen_row << "/" << c.lines;
}
