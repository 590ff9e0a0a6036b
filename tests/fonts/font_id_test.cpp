#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "fonts/font_list.h"
#include "platform/keys.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

// A list of n entries shown in its window, as a scan leaves it.
void open_list(font_family family, int n) {
    ASSERT_EQ(allocate_font_list(family, n), n);
    for (int i = 0; i < n; ++i) {
        font_entry_at(family, i).file_name = "f" + std::to_string(i);
        char text[80];
        if (family == FAMILY_TYPE1) std::snprintf(text, sizeof text, "  Font %-63d  ", i);
        else std::snprintf(text, sizeof text, " _____ Font %-60d", i);
        std::memcpy(font_line_at(family, i).text, text, FONT_LINE_LEN + 1);
    }
    window_id w = font_list_window(family);
    set_font_path(family, "/fonts");
    font_lists.slots[family].font_list_read = 1;
    window_table[w].item_count = static_cast<uint16_t>(n);
    window_flow.current_window = w;
    open_current_window();
}

void select(window_id window, int index) {
    window_def& w = window_table[window];
    w.first_visible = static_cast<uint16_t>(index < w.visible_rows ? 0 : index - w.visible_rows + 1);
    w.current = static_cast<uint8_t>(index - w.first_visible + 1);
}

std::string line(font_family family, int i) { return font_line_at(family, i).text; }

int press(window_id window, int key) {
    int pending = 0;
    return edit_font_id(window, key, pending);
}

struct id_fixture : ::testing::Test {
    harness h;
};

}  // namespace

TEST_F(id_fixture, SpaceGivesAndTakesIds) {
    open_list(FAMILY_KELM, 3);
    select(W_KELM_DOWNLOAD, 0);
    EXPECT_EQ(press(W_KELM_DOWNLOAD, KEY_SPACE), KEY_SPACE);
    select(W_KELM_DOWNLOAD, 1);
    press(W_KELM_DOWNLOAD, KEY_SPACE);
    EXPECT_EQ(font_entry_at(FAMILY_KELM, 0).id, 1);
    EXPECT_EQ(font_entry_at(FAMILY_KELM, 1).id, 2);
    EXPECT_EQ(line(FAMILY_KELM, 1).substr(0, 12), "     2 Font ");
    select(W_KELM_DOWNLOAD, 0);
    press(W_KELM_DOWNLOAD, KEY_SPACE);
    EXPECT_EQ(font_entry_at(FAMILY_KELM, 0).id, 0);
    EXPECT_EQ(line(FAMILY_KELM, 0).substr(0, 12), " _____ Font ");
    select(W_KELM_DOWNLOAD, 2);
    press(W_KELM_DOWNLOAD, KEY_SPACE);
    EXPECT_EQ(font_entry_at(FAMILY_KELM, 2).id, 1);  // the lowest free one
}

TEST_F(id_fixture, NinetyNineWhenOneToNinetyEightAreTaken) {
    open_list(FAMILY_KELM, 100);
    for (int i = 0; i < 99; ++i) font_entry_at(FAMILY_KELM, i).id = static_cast<uint16_t>(i + 1);
    EXPECT_EQ(next_free_font_id(), 99);  // although entry 98 has 99
    select(W_KELM_DOWNLOAD, 99);
    press(W_KELM_DOWNLOAD, KEY_SPACE);
    EXPECT_EQ(font_entry_at(FAMILY_KELM, 99).id, 99);
    EXPECT_EQ(line(FAMILY_KELM, 99).substr(0, 7), "    99 ");

    font_entry_at(FAMILY_KELM, 40).id = 0;
    EXPECT_EQ(next_free_font_id(), 41);
}

TEST(font_ids, TypedIds) {
    struct {
        font_family family;
        uint16_t old_id;
        std::vector<int> keys;
        uint16_t id;
        int ended_by;
        // clang-format off
    } cases[] = {
        {FAMILY_PCL, 12, {'7', KEY_ESC}, 12, KEY_ESC},  // cancelled: the old ID comes back
        {FAMILY_PCL, 12, {'7', KEY_F3}, 12, KEY_F3},
        {FAMILY_PCL, 0, {'4', '5', KEY_ENTER}, 45, KEY_ENTER},
        {FAMILY_PCL, 0, {'3', '2', '7', '6', '7', KEY_ENTER}, 32767, KEY_ENTER},
        {FAMILY_PCL, 0, {'3', '2', '7', '6', '8', KEY_ENTER}, 1, KEY_ENTER},  // out of range: next free
        {FAMILY_PCL, 3, {'3', KEY_ENTER}, 3, KEY_ENTER},  // its own old ID is free again
        {FAMILY_KELM, 0, {'1', '5', '0', KEY_ENTER}, 1, KEY_ENTER},
        {FAMILY_KELM, 0, {'0', KEY_ENTER}, 1, KEY_ENTER},
        {FAMILY_KELM, 0, {'5', KEY_BACKSPACE, KEY_ENTER}, 1, KEY_ENTER},  // empty
        {FAMILY_KELM, 0, {'9', '9', KEY_DOWN}, 99, KEY_DOWN},
        {FAMILY_KELM, 0, {'8', KEY_UP}, 8, KEY_UP},
    };
    // clang-format on
    for (const auto& c : cases) {
        harness fresh;
        open_list(c.family, 2);
        if (HasFatalFailure()) return;
        window_id w = font_list_window(c.family);
        font_entry_at(c.family, 0).id = c.old_id;
        font_entry_at(c.family, 1).id = 2;
        select(w, 0);
        for (size_t i = 1; i < c.keys.size(); ++i) fresh.io.press(c.keys[i]);
        int pending = 0;
        int key = edit_font_id(w, c.keys[0], pending);
        EXPECT_EQ(key, c.ended_by);
        EXPECT_EQ(pending, 1);
        EXPECT_EQ(font_entry_at(c.family, 0).id, c.id) << family_row(c.family).name << " " << c.keys.size();
        char column[8];
        std::snprintf(column, sizeof column, " %5u", c.id);
        EXPECT_EQ(line(c.family, 0).substr(0, 6), column);
        EXPECT_EQ(fresh.io.bells, 0);
    }
}

TEST_F(id_fixture, IdOfAnotherEntryGivesError107) {
    open_list(FAMILY_PCL, 2);
    font_entry_at(FAMILY_PCL, 1).id = 9;
    select(W_PCL_DOWNLOAD, 0);
    h.io.press(KEY_ENTER).press(KEY_SPACE);  // ends the field, then closes the box
    EXPECT_EQ(press(W_PCL_DOWNLOAD, '9'), KEY_ENTER);
    EXPECT_EQ(font_entry_at(FAMILY_PCL, 0).id, 0);
    EXPECT_EQ(line(FAMILY_PCL, 0).substr(0, 6), " _____");
    EXPECT_EQ(h.io.bells, 1);
    EXPECT_TRUE(h.io.keys.empty());
}

TEST_F(id_fixture, OnlyTheShownListCounts) {
    open_list(FAMILY_PCL, 1);
    font_entry_at(FAMILY_PCL, 0).id = 1;
    open_list(FAMILY_KELM, 1);
    EXPECT_FALSE(font_id_in_use(1));
    EXPECT_EQ(next_free_font_id(), 1);
    window_flow.current_window = W_PCL_DOWNLOAD;
    EXPECT_TRUE(font_id_in_use(1));
    EXPECT_EQ(next_free_font_id(), 2);
}

TEST_F(id_fixture, Type1Marks) {
    open_list(FAMILY_TYPE1, 2);
    const std::string plain = line(FAMILY_TYPE1, 1);
    select(W_TYPE1_DOWNLOAD, 1);
    toggle_font_mark(W_TYPE1_DOWNLOAD);
    EXPECT_EQ(font_entry_at(FAMILY_TYPE1, 1).id, 1);
    EXPECT_EQ(line(FAMILY_TYPE1, 1), "\x10\x10" + plain.substr(2, 68) + "\x11\x11");
    EXPECT_EQ(font_entry_at(FAMILY_TYPE1, 0).id, 0);
    toggle_font_mark(W_TYPE1_DOWNLOAD);
    EXPECT_EQ(font_entry_at(FAMILY_TYPE1, 1).id, 0);
    EXPECT_EQ(line(FAMILY_TYPE1, 1), plain);

    // Space and digits are for the KELM and PCL lists only.
    int pending = 0;
    EXPECT_EQ(edit_font_id(W_TYPE1_DOWNLOAD, KEY_SPACE, pending), KEY_SPACE);
    EXPECT_EQ(line(FAMILY_TYPE1, 1), plain);
}

TEST_F(id_fixture, ClearingMarks) {
    open_list(FAMILY_KELM, 3);
    const std::string plain = line(FAMILY_KELM, 2);
    for (int i = 0; i < 3; ++i) {
        select(W_KELM_DOWNLOAD, i);
        press(W_KELM_DOWNLOAD, KEY_SPACE);
    }
    clear_font_marks(FAMILY_KELM);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(font_entry_at(FAMILY_KELM, i).id, 0);
        EXPECT_EQ(line(FAMILY_KELM, i).substr(0, 7), " _____ ");
    }
    EXPECT_EQ(line(FAMILY_KELM, 2), plain);

    open_list(FAMILY_TYPE1, 2);
    const std::string t1 = line(FAMILY_TYPE1, 0);
    select(W_TYPE1_DOWNLOAD, 0);
    toggle_font_mark(W_TYPE1_DOWNLOAD);
    clear_font_marks(FAMILY_TYPE1);
    EXPECT_EQ(font_entry_at(FAMILY_TYPE1, 0).id, 0);
    EXPECT_EQ(line(FAMILY_TYPE1, 0), t1);
}
