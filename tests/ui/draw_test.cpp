#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/screen.h"
#include "ui/draw.h"
#include "ui/screen_stack.h"
#include "ui/video.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

struct draw_fixture : ::testing::Test {
    harness h;
    std::vector<char> slots;
    void fill_list(window_id id, int count) {
        slots.assign(static_cast<size_t>(count) * LIST_SLOT, 0);
        for (int i = 0; i < count; ++i) std::snprintf(&slots[i * LIST_SLOT], LIST_SLOT, "Item %d", i + 1);
        window_table[id].list_text = slots.data();
        window_table[id].item_count = static_cast<uint16_t>(count);
    }
    void open(window_id id) {
        window_flow.current_window = id;
        push_screen();
        draw_frame();
        draw_window_contents();
        show_selection(id);
    }
};

}  // namespace

TEST_F(draw_fixture, CentredTextColumns) {
    open(W_DEFAULTS_QUESTION);
    // " Yes" at 18 + 21 - 2 - 1 = 36; the bar from column 20 over 38 cells.
    EXPECT_EQ(screen_text(36, 7 + 5, 4), " Yes");
    EXPECT_EQ(attr_at(20, 12), 0x03);
    EXPECT_EQ(attr_at(57, 12), 0x03);
    EXPECT_EQ(attr_at(58, 12), 0x70);
}

TEST_F(draw_fixture, CommandMenuLettersRowsAndBar) {
    fill_list(W_HP_MENU, 30);
    open(W_HP_MENU);
    for (int j = 0; j < 18; ++j) {
        EXPECT_EQ(char_at(14, 4 + j), 'A' + j);
        EXPECT_EQ(char_at(15, 4 + j), ':');
    }
    EXPECT_EQ(screen_text(17, 4, 6), "Item 1");
    EXPECT_EQ(attr_at(16, 4), 0x03);
    EXPECT_EQ(attr_at(65, 4), 0x03);
    EXPECT_EQ(attr_at(66, 4), 0x70);
    EXPECT_EQ(screen_text(12 + 56 / 2 - 21 / 2 - 1, 3, 21), "───  HP Commands  ───");
}

TEST_F(draw_fixture, MoreMarkers) {
    fill_list(W_KELM_MENU, 30);
    open(W_KELM_MENU);
    int x = 12 + 56 - 13;
    EXPECT_EQ(screen_text(x, 3, 9), " more   ↓");
    EXPECT_EQ(attr_at(x, 3), 0x4E);
    move_selection(5, 6, W_KELM_MENU);
    EXPECT_EQ(screen_text(x, 3, 9), " more ↑ ↓");
    EXPECT_EQ(screen_text(17, 4, 6), "Item 7");
}

TEST_F(draw_fixture, ShortAndEmptyLists) {
    fill_list(W_SELECT_DOWNLOADED, 3);
    open(W_SELECT_DOWNLOADED);
    EXPECT_EQ(screen_text(13, 6, 6), "Item 3");
    EXPECT_EQ(screen_text(13, 7, 6), "      ");
    int x = 11 + 58 - 13;
    EXPECT_EQ(char_at(x, 3), 0xC4);  // no markers
    window_table[W_DELETE_DOWNLOADED].item_count = 0;
    window_flow.current_window = W_DELETE_DOWNLOADED;
    EXPECT_EQ(show_selection(W_DELETE_DOWNLOADED), 0);
}

TEST_F(draw_fixture, PopRestoresFrameShadowAndTheExtraCells) {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            cell_screen.cells[r - 1][c - 1] = cell{static_cast<uint8_t>('a' + (r + c) % 26), 0x17};
    auto before = cell_screen;
    open(W_COPIES);
    EXPECT_NE(std::memcmp(before.cells, cell_screen.cells, sizeof cell_screen.cells), 0);
    // Shadow: width blanks below from left + 2, two blanks right of the frame.
    EXPECT_EQ(attr_at(24 + 2, 7 + 5), 0x0F);
    EXPECT_EQ(attr_at(24 + 30, 8), 0x0F);
    EXPECT_EQ(attr_at(24 + 31, 8), 0x0F);
    pop_screen();
    EXPECT_EQ(std::memcmp(before.cells, cell_screen.cells, sizeof cell_screen.cells), 0);
}

TEST_F(draw_fixture, MonochromeDrawsEverythingInWhiteOnBlack) {
    h.io.colour = false;
    detect_video();
    ASSERT_EQ(video_setup.monochrome, 1);
    open(W_PORT_MENU);
    EXPECT_EQ(attr_at(24, 6), 0x0F);  // frame
    EXPECT_EQ(attr_at(30, 9), 0x0F);  // second item
    EXPECT_EQ(attr_at(26, 8), 0x70);  // bar on the first choice
}

TEST_F(draw_fixture, FrameAttributes) {
    struct {
        uint16_t attr;
        int frame;
    } cases[] = {{0x70, 0x70}, {0x74, 0x70}, {0x30, 0x30}, {0x34, 0x30}, {0xF0, 0x71}, {0x17, 0x10}};
    for (auto& c : cases) {
        window_table[W_MESSAGE_BOX].attr = c.attr;
        EXPECT_EQ(frame_attr(W_MESSAGE_BOX), c.frame) << std::hex << c.attr;
    }
}

TEST_F(draw_fixture, UnsignedAndRealFields) {
    uint16_t number = 64;
    float real = 1.5f;
    field_def fields[2] = {{5, 2, FIELD_UNSIGNED, 4, 99, 10, &number}, {5, 3, FIELD_REAL, 6, 13, 0, &real}};
    form_table[W_MARGINS].fields = fields;
    window_table[W_MARGINS].item_count = 2;
    open(W_MARGINS);
    EXPECT_EQ(screen_text(14 + 5, 9 + 2, 4), "  64");
    EXPECT_EQ(screen_text(14 + 5, 9 + 3, 6), " 1.50 ");
    form_table[W_MARGINS].fields = nullptr;
}

TEST_F(draw_fixture, CursorShapes) {
    set_cursor(CURSOR_HIDE_SAVE);
    EXPECT_EQ(screen_cursor_look(), CURSOR_LOOK_HIDDEN);
    set_cursor(CURSOR_UNDERLINE);
    EXPECT_EQ(screen_cursor_look(), CURSOR_LOOK_UNDERLINE);
    set_cursor(CURSOR_HIDE);
    EXPECT_EQ(screen_cursor_look(), CURSOR_LOOK_HIDDEN);
    set_cursor(CURSOR_RESTORE);
    EXPECT_EQ(cell_screen.cursor_start_byte, 6);
    EXPECT_EQ(cell_screen.cursor_end_byte, 7);
}
