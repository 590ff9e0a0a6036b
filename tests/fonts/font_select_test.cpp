#include <gtest/gtest.h>

#include <cstdio>

#include "fonts/downloaded_fonts.h"
#include "app/port_choice.h"
#include "fonts/font_download.h"
#include "fonts/font_select.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "ui/window_loop.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

std::string kelm_delete(int id) { return bytes({0x1B, '=', 0x03, 0x00, '1', 0x06, id, 0x00}); }

// The port an output file and downloaded fonts with these IDs.
struct select_fixture : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
    }
    void add(std::initializer_list<int> ids, font_family family = FAMILY_KELM) {
        for (int id : ids) {
            downloaded_font f;
            f.family = family;
            f.id = static_cast<uint16_t>(id);
            char line[64];
            std::snprintf(line, sizeof line, " %5d font %-35d", id, id);
            add_downloaded_font(f, line);
        }
    }
    void point_at(int window, int index) {
        window_table[window].first_visible = 0;
        window_table[window].current = static_cast<uint8_t>(index + 1);
    }
    std::vector<int> ids() const {
        std::vector<int> v;
        for (int i = 0; i < downloaded_fonts.count; ++i) v.push_back(downloaded_fonts.records[i].id);
        return v;
    }
};

}  // namespace

TEST_F(select_fixture, KelmSelectSendsThirteenBytesAndOneZero) {
    struct {
        uint8_t flags;
        uint32_t size_value;
        std::string v_and_t;
    } cases[] = {
        {0x01, 7200, bytes({0x00, 0x90, 0x01})},  // fixed pitch: V = 7200 / 50, T = 1
        {0x00, 1200, bytes({0x00, 0xF0, 0x03})},  // 12 points: V = 1200 / 5, T = 3
    };
    for (auto& c : cases) {
        downloaded_font f;
        f.id = 1;
        f.font_number = 0x0102;
        f.spacing = c.flags;
        f.size_value = c.size_value;
        f.code_page = 437;
        forget_downloaded_font(0);
        add_downloaded_font(f, "x");
        point_at(30, 0);
        size_t before = h.port_bytes().size();
        select_downloaded_font();
        EXPECT_EQ(h.port_bytes().substr(before),
                  bytes({0x1B, 0x5B, 0x49, 0x08, 0x00, 0x01, 0x02}) + c.v_and_t + bytes({0x00, 0x01, 0xB5, 0x00}));
    }
}

TEST_F(select_fixture, PclSelectSendsAHundredByteBlock) {
    downloaded_font f;
    f.family = FAMILY_PCL;
    f.id = 2;
    f.orientation = 1;
    f.code_page = 8 * 32 + ('U' - 64);
    f.spacing = 0;
    f.pitch = 10.0f;
    f.point_size = 12.0f;
    f.style = 0;
    f.weight = -3;
    f.typeface = 4;
    add({1});
    add_downloaded_font(f, "pcl");
    point_at(30, 1);
    select_downloaded_font();
    std::string want = "\x1B&l1O\x1B(8U\x1B(s0p\x1B(s10.00h\x1B(s12.00v\x1B(s0s\x1B(s-3b\x1B(s4T";
    want.resize(100, '\0');
    EXPECT_EQ(h.port_bytes(), want);
}

TEST_F(select_fixture, SelectSendsNothingForAnEmptyTableOrAnotherFamily) {
    select_downloaded_font();
    add({1}, FAMILY_TYPE1);
    point_at(30, 0);
    select_downloaded_font();
    EXPECT_EQ(h.port_bytes(), "");
}

TEST_F(select_fixture, EnterDeletesTheMarkedFontsInOrder) {
    struct {
        window_id menu;
        std::string sent;
    } cases[] = {
        {W_KELM_MENU, kelm_delete(20) + kelm_delete(30)},
        {W_HP_MENU, "\x1B*c20D\x1B*c2F\x1B*c30D\x1B*c2F"},
    };
    for (auto& c : cases) {
        forget_downloaded_font(0);
        add({10, 20, 30, 40, 50});
        set_delete_mark(1, true);
        set_delete_mark(2, true);
        size_t before = h.port_bytes().size();
        EXPECT_EQ(delete_downloaded_fonts(c.menu, KEY_ENTER), 0);
        EXPECT_EQ(h.port_bytes().substr(before), c.sent) << c.menu;
        EXPECT_EQ(ids(), (std::vector<int>{10, 40, 50}));
        EXPECT_EQ(std::string(downloaded_fonts.lines[1].text).substr(0, 11), "    40 font");
        for (window_id w : {W_SELECT_DOWNLOADED, W_DELETE_DOWNLOADED}) {
            EXPECT_EQ(window_table[w].item_count, 3);
            EXPECT_EQ(window_table[w].current, 0);
        }
    }
}

TEST_F(select_fixture, F7DeletesEveryFont) {
    struct {
        window_id menu;
        std::string sent;
    } cases[] = {
        {W_KELM_MENU, bytes({0x1B, '=', 0x02, 0x00, '1', 0x03, 0x00, 0x00})},
        {W_HP_MENU, "\x1B*c0F"},
    };
    for (auto& c : cases) {
        add({1, 2});
        size_t before = h.port_bytes().size();
        EXPECT_EQ(delete_downloaded_fonts(c.menu, KEY_F7), 0);
        EXPECT_EQ(h.port_bytes().substr(before), c.sent);
        EXPECT_EQ(downloaded_fonts.count, 0);
        EXPECT_EQ(downloaded_fonts.capacity, 0);
        EXPECT_EQ(window_table[W_DELETE_DOWNLOADED].list_text, nullptr);
    }
}

TEST_F(select_fixture, DeleteCommandForms) {
    EXPECT_EQ(delete_font_command(W_KELM_MENU, 255), kelm_delete(255));
    EXPECT_EQ(delete_font_command(W_KELM_MENU, 300), bytes({0x1B, '=', 0x04, 0x00, '1', 0x06, 0x01, 0x2C}));
    EXPECT_EQ(delete_font_command(W_HP_MENU, 32767), "\x1B*c32767D\x1B*c2F");
}

TEST_F(select_fixture, EnterWithNothingMarkedIsError111UnlessTheTableIsEmpty) {
    EXPECT_EQ(delete_downloaded_fonts(W_KELM_MENU, KEY_ENTER), 0);
    EXPECT_EQ(h.io.bells, 0);
    add({1});
    h.io.press(KEY_ENTER);
    EXPECT_EQ(delete_downloaded_fonts(W_KELM_MENU, KEY_ENTER), ERR_CHOOSE_DELETE);
    EXPECT_EQ(h.io.bells, 1);
    EXPECT_EQ(downloaded_fonts.count, 1);
    EXPECT_EQ(h.port_bytes(), "");
}

TEST_F(select_fixture, SpaceMarksInTheWindowAndEscapeClears) {
    add({1, 2, 3});
    window_flow.current_window = W_DELETE_DOWNLOADED;
    window_table[W_DELETE_DOWNLOADED].current = 2;
    h.io.press(KEY_SPACE).press(KEY_DOWN).press(KEY_SPACE).press(KEY_UP).press(KEY_SPACE).press(KEY_ESC);
    run_window();
    EXPECT_EQ(window_flow.window_result.key, KEY_ESC);
    EXPECT_EQ(downloaded_fonts.records[1].marked, 0);
    EXPECT_EQ(downloaded_fonts.records[2].marked, 1);
    const char* marked = downloaded_fonts.lines[2].text;
    EXPECT_EQ(marked[0], '\x10');
    EXPECT_EQ(marked[47], '\x11');
    EXPECT_EQ(downloaded_fonts.lines[1].text[0], ' ');
    EXPECT_EQ(downloaded_fonts.lines[1].text[47], ' ');
    clear_delete_marks();
    EXPECT_EQ(downloaded_fonts.records[2].marked, 0);
    EXPECT_EQ(std::string(downloaded_fonts.lines[2].text).substr(0, 1), " ");
    EXPECT_EQ(downloaded_fonts.lines[2].text[47], ' ');
}

TEST_F(select_fixture, ForgettingAnUnknownIdChangesNothing) {
    add({4, 8});
    window_table[W_SELECT_DOWNLOADED].current = 2;
    forget_downloaded_font(5);
    EXPECT_EQ(ids(), (std::vector<int>{4, 8}));
    EXPECT_EQ(window_table[W_SELECT_DOWNLOADED].current, 2);
    forget_downloaded_font(4);
    EXPECT_EQ(ids(), std::vector<int>{8});
    EXPECT_FALSE(downloaded_font_id_in_use(4));
    EXPECT_TRUE(downloaded_font_id_in_use(8));
}
