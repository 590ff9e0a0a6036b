#include <gtest/gtest.h>

#include "platform/colour_pairs.h"

// curses colour numbers
constexpr int BLACK = 0, RED = 1, YELLOW = 3, BLUE = 4, CYAN = 6, WHITE = 7;

TEST(ColourPairs, LightColoursOnEightAndSixteenColourTerminals) {
    struct {
        uint8_t attr;
        int colours;
        cell_colours want;
        // clang-format off
    } cases[] = {
        {0x70, 8, {BLACK, WHITE, false}},       // menu items: black on grey
        {0x70, 16, {BLACK, WHITE, false}},
        {0x1E, 8, {YELLOW, BLUE, true}},        // light yellow: yellow, bold
        {0x1E, 16, {YELLOW + 8, BLUE, false}},
        {0x03, 8, {CYAN, BLACK, false}},        // the bar
        {0x4F, 8, {WHITE, RED, true}},
        {0xCF, 8, {WHITE, RED, true}},          // the blink bit keeps a dark background
        {0xF0, 16, {BLACK, WHITE, false}},
        {0x07, 256, {WHITE, BLACK, false}},
    };
    // clang-format on
    for (const auto& c : cases) {
        cell_colours got = colours_for(c.attr, c.colours);
        EXPECT_EQ(got.fg, c.want.fg) << int(c.attr) << "/" << c.colours;
        EXPECT_EQ(got.bg, c.want.bg) << int(c.attr) << "/" << c.colours;
        EXPECT_EQ(got.bold, c.want.bold) << int(c.attr) << "/" << c.colours;
    }
}

TEST(ColourPairs, GivenOutOnceEachWithinTheTerminalsLimit) {
    colour_pairs pairs(64);
    bool is_new = false;
    EXPECT_EQ(pairs.pair(BLACK, WHITE, is_new), 1);
    EXPECT_TRUE(is_new);
    EXPECT_EQ(pairs.pair(CYAN, BLACK, is_new), 2);
    EXPECT_TRUE(is_new);
    EXPECT_EQ(pairs.pair(BLACK, WHITE, is_new), 1);
    EXPECT_FALSE(is_new);
    // Every combination a 16-colour attribute can make fits in 64 pairs
    // once only the used ones are set up; beyond the limit pair 0.
    colour_pairs few(4);
    EXPECT_EQ(few.pair(1, 0, is_new), 1);
    EXPECT_EQ(few.pair(2, 0, is_new), 2);
    EXPECT_EQ(few.pair(3, 0, is_new), 3);
    EXPECT_EQ(few.pair(4, 0, is_new), 0);
    EXPECT_FALSE(is_new);
    EXPECT_EQ(few.pair(2, 0, is_new), 2);
    EXPECT_EQ(few.used(), 3);
}
