#include <gtest/gtest.h>

#include "ui/ids.h"
#include "ui/window_table.h"

// Every window has its row, and its lines fit the record.
TEST(WindowTable, EachWindowIsDescribedOnce) {
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        const window_id id = static_cast<window_id>(i);
        EXPECT_EQ(description_of(id).id, id) << "window " << i << " has no row";
        EXPECT_LT(description_of(id).items.size(), static_cast<size_t>(WINDOW_ITEMS)) << "window " << i;
    }
}
