#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// Every window lies on the screen above the help line, and its title and
// lines fit inside its frame.
TEST(WindowTable, EachWindowFitsTheScreen) {
    for (int i = 1; i < WINDOW_COUNT; ++i) {
        const window_description& d = description_of(static_cast<window_id>(i));
        if (!d.width) continue;
        SCOPED_TRACE(d.title ? d.title : "window " + std::to_string(i));
        EXPECT_GE(d.left, 1);
        EXPECT_GE(d.top, 1);
        EXPECT_LE(d.left + d.width - 1, 80);
        EXPECT_LE(d.top + d.height - 1, 23);
        if (d.title) {
            EXPECT_LE(std::strlen(d.title), d.width - 2u);
        }
        for (const char* item : d.items) EXPECT_LE(std::strlen(item), d.width - 2u) << item;
    }
}
