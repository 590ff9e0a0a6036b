#include <gtest/gtest.h>

#include <cstring>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "app/printer_status.h"
#include "app/state_load.h"
#include "state/state_file.h"
#include "fonts/downloaded_fonts.h"
#include "platform/keys.h"
#include "ui/screen_stack.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "state/prev_file.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

// A "prev.dat" listing `fonts` fonts in `mode`, in a program folder.
struct question_fixture : ::testing::Test {
    harness h;
    prev_file file;
    void write(int fonts, int mode = MODE_KELM) {
        program_files.dir = h.dir.string() + "/";
        file.flags = static_cast<uint8_t>(mode);
        for (int id = 1; id <= fonts; ++id) file.add_font(static_cast<uint16_t>(id));
        h.write_file("prev.dat", file.bytes());
    }
    // Loads and stops inside the question once the keys run out.
    void stop_in_question() {
        reset_screen_stack();
        EXPECT_THROW(load_state(), keys_exhausted);
    }
    const window_def& w() const { return window_table[W_PRINTER_STATUS]; }
};

}  // namespace

TEST_F(question_fixture, OnlyTheThirdChoiceKeepsTheFonts) {
    struct {
        std::vector<int> keys;
        bool kept;
    } cases[] = {
        {{KEY_DOWN, KEY_DOWN, KEY_ENTER}, true},
        {{KEY_UP, KEY_ENTER}, true},  // up from the first choice wraps
        {{KEY_LEFT, KEY_RIGHT, KEY_LEFT, KEY_ENTER}, true},
        {{KEY_ENTER}, false},
        {{KEY_DOWN, KEY_ENTER}, false},
        {{KEY_DOWN, KEY_DOWN, KEY_ESC}, false},
    };
    write(2);
    for (auto& c : cases) {
        forget_downloaded_font(0);
        for (int k : c.keys) h.io.press(k);
        load_state();
        EXPECT_EQ(downloaded_fonts.count, c.kept ? 2 : 0) << c.keys.size();
        EXPECT_EQ(downloaded_fonts.capacity, c.kept ? 2 : 0);
        EXPECT_EQ(window_table[W_DELETE_DOWNLOADED].item_count, c.kept ? 2 : 0);
        EXPECT_EQ(window_flow.current_window, W_MAIN);
        EXPECT_EQ(screen_text(1, 24, 80), std::string(80, ' '));
    }
}

TEST_F(question_fixture, F3EndsTheProgramAndLeavesTheFile) {
    write(1);
    h.io.press(KEY_DOWN).press(KEY_F3);
    EXPECT_EQ(h.run(), 0);
    EXPECT_NE(h.io.out.find("Note: Many application software programs"), std::string::npos);
    EXPECT_EQ(h.read_file("prev.dat"), file.bytes());
    EXPECT_EQ(downloaded_fonts.capacity, 0);
}

TEST_F(question_fixture, TheQuestionNamesTheModeAndListsTheFonts) {
    struct {
        emulation_mode mode;
        const char* name;
    } cases[] = {{MODE_KELM, "KELM emulation mode."}, {MODE_HP, "HP-PCL Emulation mode."}};
    for (auto& c : cases) {
        file = prev_file{};
        write(2, c.mode);
        stop_in_question();
        EXPECT_EQ(screen_text(30, 1, 20), "ORV 5230 PrintWarden");
        EXPECT_EQ(screen_text(52, 25, 13), "             ");  // no status line
        EXPECT_EQ(screen_text(w().left + 2, w().top + 8, 35), "   The Printer has been turned off.");
        EXPECT_EQ(screen_text(41, w().top + 9, 23), std::string(c.name) + std::string(23 - strlen(c.name), ' '));
        EXPECT_EQ(screen_text(45, w().top + 10, 22), std::string(c.name) + std::string(22 - strlen(c.name), ' '));
        EXPECT_EQ(attr_at(41, w().top + 9), w().attr);
        // The first choice carries the bar.
        EXPECT_EQ(attr_at(w().left + 3, w().top + 8), 0x03);
        EXPECT_EQ(screen_text(w().left + 7, w().top + 12, 48), file.lines[0].substr(0, 48));
        EXPECT_EQ(screen_text(w().left + 7, w().top + 13, 48), file.lines[1].substr(0, 48));
        EXPECT_EQ(attr_at(w().left + 7, w().top + 12), 0x71);
        EXPECT_EQ(screen_text(40, 24, 39), "↑,↓ to move cursor        ◄─┘ to select");
        EXPECT_EQ(screen_text(3, 25, 9), "F3 = Quit");
        EXPECT_EQ(attr_at(3, 25), 0x1E);
        EXPECT_EQ(screen_text(1, 24, 28), std::string(28, ' '));  // six fonts or fewer: no scrolling
    }
}

TEST_F(question_fixture, PgUpAndPgDnScrollByFiveWithinTheList) {
    write(13);
    auto first_shown = [&] { return screen_text(w().left + 7, w().top + 12, 48); };
    auto line = [&](int i) { return file.lines[static_cast<size_t>(i)].substr(0, 48); };
    stop_in_question();
    EXPECT_EQ(screen_text(1, 24, 28), "  PgUp, PgDn to scroll fonts");
    EXPECT_EQ(first_shown(), line(0));
    struct {
        int key;
        int first;
    } steps[] = {{KEY_PGDN, 5}, {KEY_PGDN, 7}, {KEY_PGDN, 7}, {KEY_PGUP, 2}, {KEY_PGUP, 0}};
    std::vector<int> keys;
    for (auto& s : steps) {
        keys.push_back(s.key);
        reset_downloaded_fonts();
        for (int k : keys) h.io.press(k);
        stop_in_question();
        EXPECT_EQ(first_shown(), line(s.first)) << keys.size();
        EXPECT_EQ(screen_text(w().left + 7, w().top + 17, 48), line(s.first + 5));
    }
}

TEST_F(question_fixture, AListStartPastTheEndDrawsNothing) {
    write(3);
    stop_in_question();
    const std::string before = screen_dump();
    draw_downloaded_list(1);
    EXPECT_EQ(screen_dump(), before);
}
