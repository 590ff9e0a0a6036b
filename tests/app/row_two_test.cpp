// On a terminal of 24 rows the screen's row 2 is left out, so no window,
// box, question or wait may draw on it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/startup.h"
#include "commands/command_menus.h"
#include "commands/emulation_mode.h"
#include "platform/keys.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "ui/window_table.h"

namespace {

struct row_two_watch : fake_platform {
    std::string drawn;  // the first row 2 that was not blank, and when
    void check(const char* when) {
        if (drawn.empty() && screen_row(2) != std::string(80, ' ')) drawn = std::string(when) + ": " + screen_row(2);
    }
    int read_key() override {
        check("at a key");
        return fake_platform::read_key();
    }
    void sleep_seconds(int seconds) override {
        check("in a wait");
        fake_platform::sleep_seconds(seconds);
    }
    void present() override { check("shown"); }
};

std::string tour_row_two(const std::vector<int>& keys) {
    harness h;
    row_two_watch io;
    set_platform(&io);
    h.use_output_file();
    io.keys.assign(keys.begin(), keys.end());
    h.run();
    return io.drawn;
}

}  // namespace

TEST(RowTwo, NothingDrawsThereInAnyMenuFormListOrBox) {
    std::vector<std::vector<int>> tours;
    reset_all_state();  // the window table, whose rows are counted below
    // Every row of the four command menus (the first four items of the
    // main menu), with what it opens answered.
    for (const mode_traits& m : mode_table)
        for (int row = 0; row < menu_builtin_count(m.menu); ++row) {
            std::vector<int> t(static_cast<size_t>(m.mode - 1), KEY_DOWN);
            for (int k : std::initializer_list<int>{KEY_ENTER, row_key(row), '1', KEY_ENTER, KEY_ENTER, KEY_SPACE,
                                                    KEY_ENTER, KEY_ESC, KEY_ESC})
                t.push_back(k);
            tours.push_back(t);
        }
    // Every row of the power-on defaults and port menus, the main menu's
    // fifth and sixth items; a menu window shows all its choices.
    const window_id menus[] = {W_POWER_ON, W_PORT_MENU};
    for (int item = 0; item < 2; ++item)
        for (int row = 0; row < window_table[menus[item]].visible_rows; ++row) {
            std::vector<int> t(static_cast<size_t>(4 + item), KEY_DOWN);
            t.push_back(KEY_ENTER);
            for (int i = 0; i < row; ++i) t.push_back(KEY_DOWN);
            for (int k : std::initializer_list<int>{KEY_ENTER, 'x', KEY_ENTER, KEY_SPACE, KEY_ENTER, KEY_ESC, KEY_ESC})
                t.push_back(k);
            tours.push_back(t);
        }
    // The guide, and the main menu's end.
    tours.push_back({KEY_F10, KEY_ENTER, KEY_ESC});
    for (const auto& t : tours) {
        std::string drawn = tour_row_two(t);
        EXPECT_EQ(drawn, "") << "tour of " << t.size() << " keys, the second " << t[1];
    }
}
