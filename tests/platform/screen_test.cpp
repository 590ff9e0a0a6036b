#include <gtest/gtest.h>

#include "platform/screen.h"

TEST(Screen, RefusesRectanglesOutsideTheScreen) {
    screen_reset();
    cell c[4] = {};
    EXPECT_FALSE(screen_write_rect(79, 25, 82, 25, c));
    EXPECT_FALSE(screen_read_rect(0, 1, 3, 1, c));
    EXPECT_TRUE(screen_write_rect(77, 25, 80, 25, c));
}
