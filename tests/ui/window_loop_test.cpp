#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/dispatcher.h"
#include "platform/keys.h"
#include "ui/window_loop.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"

TEST(ListMove, KeysOnALongList) {
    // 30 items on 18 rows, as in a long command menu.
    struct {
        int c, f;
        std::vector<int> keys;
        int want_c, want_f;
    } cases[] = {
        {18, 0, {KEY_DOWN}, 18, 1},
        {1, 0, {KEY_END}, 18, 12},
        {18, 12, {KEY_PGUP}, 1, 0},
        {1, 0, {KEY_PGDN}, 18, 12},
        {1, 5, {KEY_PGUP}, 1, 0},
        {1, 3, {KEY_UP}, 1, 2},
        {1, 0, {KEY_UP}, 1, 0},
        {5, 9, {KEY_HOME}, 1, 0},
        {18, 12, {KEY_DOWN}, 18, 12},
        {3, 0, {KEY_PGDN, KEY_PGDN}, 18, 12},
        {1, 0, {KEY_RIGHT, KEY_LEFT, KEY_LEFT}, 1, 0},
    };
    for (auto& t : cases) {
        int c = t.c, f = t.f;
        for (int k : t.keys) list_move(k, c, f, 18, 30);
        EXPECT_EQ(c, t.want_c) << "from " << t.c << "," << t.f;
        EXPECT_EQ(f, t.want_f) << "from " << t.c << "," << t.f;
    }
}

TEST(ListMove, ShortList) {
    int c = 3, f = 0;
    list_move(KEY_DOWN, c, f, 18, 3);
    EXPECT_EQ(c, 3);
    c = 1;
    list_move(KEY_END, c, f, 18, 3);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(f, 0);
    list_move(KEY_PGDN, c, f, 18, 3);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(f, 0);
}

namespace {
struct loop_fixture : ::testing::Test {
    harness h;
    std::vector<char> slots;
    void show(window_id id, int count) {
        slots.assign(static_cast<size_t>(count) * LIST_SLOT, 0);
        for (int i = 0; i < count; ++i) std::snprintf(&slots[i * LIST_SLOT], LIST_SLOT, "Row %d", i + 1);
        window_table[id].list_text = slots.data();
        window_table[id].item_count = static_cast<uint16_t>(count);
        window_flow.current_window = id;
        open_current_window();
    }
};
}  // namespace

TEST_F(loop_fixture, LettersPickARowOfTheVisiblePage) {
    struct {
        int key;
        int items;
        bool ends;
        int row;
        // clang-format off
    } cases[] = {
        {'c', 30, true, 3}, {'C', 30, true, 3}, {'t', 30, false, 1}, {'s', 30, false, 1},
        {'r', 30, true, 18}, {'d', 3, false, 1}, {KEY_F6, 30, true, 1},
    };
    // clang-format on
    for (auto& t : cases) {
        window_table[W_HP_MENU].current = 1;
        window_table[W_HP_MENU].first_visible = 0;
        show(W_HP_MENU, t.items);
        h.io.keys.clear();
        h.io.press(t.key);
        if (!t.ends) h.io.press(KEY_ESC);
        run_window();
        EXPECT_EQ(window_flow.window_result.key, t.ends ? (t.key == KEY_F6 ? KEY_F6 : KEY_ENTER) : KEY_ESC) << t.key;
        EXPECT_EQ(window_table[W_HP_MENU].current, t.row) << t.key;
    }
}

TEST_F(loop_fixture, MenuWrapsAndEndingKeys) {
    window_flow.current_window = W_MAIN;
    open_current_window();
    h.io.press(KEY_UP).press(KEY_ENTER);
    run_window();
    EXPECT_EQ(window_table[W_MAIN].current, 6);
    EXPECT_EQ(window_flow.window_result.key, KEY_ENTER);
    h.io.press(KEY_DOWN).press(KEY_F3);
    run_window();
    EXPECT_EQ(window_table[W_MAIN].current, 1);
    EXPECT_EQ(window_flow.window_result.key, KEY_ESC);  // F3 arrives as Esc
    h.io.press(KEY_F10);
    run_window();
    EXPECT_EQ(window_flow.window_result.key, KEY_F10);
    // F10 does nothing in another menu.
    window_flow.current_window = W_POWER_ON;
    open_current_window();
    h.io.press(KEY_F10).press(KEY_END).press(KEY_ENTER);
    run_window();
    EXPECT_EQ(window_flow.window_result.key, KEY_ENTER);
    EXPECT_EQ(window_table[W_POWER_ON].current, 5);
}

TEST_F(loop_fixture, NumberWindowPassesF3On) {
    window_flow.current_window = W_COPIES;
    open_current_window();
    h.io.type("12").press(KEY_F3);
    run_window();
    EXPECT_EQ(window_flow.window_result.key, KEY_F3);
    EXPECT_EQ(window_flow.window_result.window, 14);
}

TEST_F(loop_fixture, F7EndsTheEmptyDeleteList) {
    show(W_DELETE_DOWNLOADED, 0);
    h.io.press(KEY_F7);
    run_window();
    EXPECT_EQ(window_flow.window_result.key, KEY_F7);
}
