#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "app/mode_switch.h"
#include "commands/switch_sequences.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "ui/error_box.h"
#include "ui/screen_stack.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "support/menu_rows.h"

namespace {

std::string sequence(int mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}

// From the main menu into the command menu of `mode`.
void open_menu(fake_platform& io, int mode) { io.press(KEY_HOME).press(KEY_DOWN, mode - 1).press(KEY_ENTER); }

// Picks row `letter` of the open command menu.
void pick(fake_platform& io, char letter) { io.press(letter); }
// Picks the built-in row `label` of a command menu.
void pick(fake_platform& io, window_id menu, const char* label) { io.press(row_key(menu, label)); }

struct run_fixture : ::testing::Test {
    harness h;
    void SetUp() override { h.use_output_file(); }
};

}  // namespace

TEST_F(run_fixture, MainMenuOpensEachWindow) {
    struct {
        int item, window;
    } cases[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 18}, {6, 6}};
    for (auto& c : cases) {
        harness h2;
        h2.io.press(KEY_DOWN, c.item - 1).press(KEY_ENTER);
        h2.run();
        EXPECT_EQ(window_flow.current_window, c.window) << c.item;
        EXPECT_EQ(top_window(), c.window) << c.item;
    }
}

TEST_F(run_fixture, WrongModeRowGivesError104AndSendsNothing) {
    open_menu(h.io, MODE_HP);
    pick(h.io, W_HP_MENU, "Form Feed");  // while the printer is KELM
    h.io.press(KEY_ENTER);               // dismisses the box
    h.run();
    EXPECT_EQ(h.io.bells, 1);
    EXPECT_EQ(h.port_bytes(), "");
    EXPECT_EQ(window_flow.current_window, W_HP_MENU);
}

TEST_F(run_fixture, FormFeedOfTheCurrentMode) {
    open_menu(h.io, MODE_KELM);
    pick(h.io, W_KELM_MENU, "Form Feed");
    h.run();
    EXPECT_EQ(h.port_bytes(), "\x0C");
}

TEST_F(run_fixture, SwitchRowsWorkInEveryModeAndReplaceTheMenu) {
    open_menu(h.io, MODE_KELM);
    pick(h.io, 'b');  // Switch to HP mode
    h.run();
    EXPECT_EQ(h.port_bytes(), sequence(MODE_HP));
    EXPECT_EQ(printer_mode.current_mode, MODE_HP);
    EXPECT_EQ(window_flow.current_window, W_HP_MENU);
    EXPECT_EQ(top_window(), 3);
    EXPECT_EQ(window_table[W_MAIN].current, 2);
    EXPECT_EQ(screen_text(18, 25, 10), " HP       ");
}

TEST_F(run_fixture, LeavingPostScriptDetoursThroughThePowerOnMode) {
    printer_mode.current_mode = MODE_POSTSCRIPT;
    open_menu(h.io, MODE_POSTSCRIPT);
    pick(h.io, 'b');  // to HP; the power-on default mode is KELM
    h.run();
    EXPECT_EQ(h.port_bytes(), sequence(MODE_KELM) + sequence(MODE_HP));
    EXPECT_EQ(h.io.sleeps, std::vector<int>{9});
    EXPECT_EQ(printer_mode.current_mode, MODE_HP);
}

TEST_F(run_fixture, NoDetourIntoTheDefaultOrFromAnotherMode) {
    struct {
        emulation_mode from;
        char letter;
        emulation_mode to;
        // clang-format off
    } cases[] = {{MODE_POSTSCRIPT, 'a', MODE_KELM}, {MODE_KELM, 'd', MODE_POSTSCRIPT}, {MODE_POSTSCRIPT, 'd', MODE_POSTSCRIPT}};
    // clang-format on
    for (auto& c : cases) {
        harness h2;
        h2.use_output_file();
        printer_mode.current_mode = c.from;
        open_menu(h2.io, c.from);
        pick(h2.io, c.letter);
        h2.run();
        EXPECT_EQ(h2.port_bytes(), sequence(c.to)) << c.from << c.letter;
        EXPECT_EQ(h2.io.seconds_slept, 0);
    }
}

TEST_F(run_fixture, FailedSwitchLeavesModeAndMenu) {
    open_menu(h.io, MODE_KELM);
    pick(h.io, 'c');
    h.io.press(KEY_ENTER);
    output_port.port_index = 11;
    output_port.port_name = "/dev/full";
    h.run();
    EXPECT_EQ(printer_mode.current_mode, MODE_KELM);
    EXPECT_EQ(window_flow.current_window, W_KELM_MENU);
    EXPECT_EQ(h.io.bells, 1);
}

TEST_F(run_fixture, EscapeFromPowerOnSetupReturnsToTheMainMenu) {
    h.io.press(KEY_DOWN, 4).press(KEY_ENTER).press(KEY_ESC);
    h.run();
    EXPECT_EQ(window_flow.current_window, W_MAIN);
    EXPECT_EQ(screen_stack.screen_depth, 1);
}

TEST_F(run_fixture, FallbackForWindowsThatNeverEndThroughTheLoop) {
    for (window_id w : {W_MESSAGE_BOX, W_SEND_BOX, W_SETTING_DEFAULTS, W_FONT_PATH, W_PRINT_FILE, W_PRINTER_STATUS,
                        W_PORT_PROMPT, W_NONE, static_cast<window_id>(40)}) {
        harness h2;
        window_flow.window_result = {KEY_ENTER, w};
        h2.io.press(KEY_ENTER);
        try {
            dispatch_result();
            ADD_FAILURE() << w;
        } catch (const program_ended& e) {
            EXPECT_EQ(e.status, 0);
        }
        std::string want = "Error in decide (" + std::to_string(w) + ")...press any key to continue";
        EXPECT_EQ(screen_text(1, 25, static_cast<int>(want.size())), want) << w;
    }
}

TEST_F(run_fixture, F10PrintsTheGuideBetweenTwoSwitchSequences) {
    h.write_file("gto.prn", "GUIDE\r\n\f");
    printer_mode.current_mode = MODE_HP;
    h.io.press(KEY_F10);
    h.run();
    EXPECT_EQ(h.port_bytes(), sequence(MODE_KELM) + "GUIDE\r\n\f" + sequence(MODE_HP));
    EXPECT_EQ(h.io.seconds_slept, 0);
    EXPECT_EQ(screen_text(2, 24, 16), "ESC or F3 = Quit");
}

TEST_F(run_fixture, F10WithoutTheGuideNamesItAndSendsNoRestore) {
    printer_mode.current_mode = MODE_POSTSCRIPT;
    h.io.press(KEY_F10).press(KEY_ENTER);
    h.run();
    EXPECT_EQ(h.port_bytes(), sequence(MODE_KELM));
    std::string up = h.path("gto.prn");
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(failed_file_name, up);
    EXPECT_EQ(h.io.bells, 1);
}

TEST_F(run_fixture, LeavingPowerOnSetupAfterACommitAsksTheQuestion) {
    struct {
        std::vector<int> answer;
        bool sends;
    } cases[] = {{{KEY_ENTER}, true}, {{KEY_DOWN, KEY_ENTER}, false}, {{KEY_ESC}, false}};
    for (auto& c : cases) {
        harness h2;
        h2.use_output_file();
        // Power-On Default Setup, the KELM defaults form, "+" on its first field, Enter; then Esc.
        h2.io.press(KEY_DOWN, 4).press(KEY_ENTER).press(KEY_ENTER).press('+').press(KEY_ENTER).press(KEY_ESC);
        for (int k : c.answer) h2.io.press(k);
        h2.run();
        EXPECT_EQ(window_flow.current_window, W_MAIN);
        EXPECT_EQ(screen_stack.screen_depth, 1);
        EXPECT_EQ(window_table[W_DEFAULTS_QUESTION].current, 1);
        EXPECT_EQ(!h2.port_bytes().empty(), c.sends);
        EXPECT_EQ(h2.io.seconds_slept > 0, c.sends);
    }
}

TEST_F(run_fixture, EscapeAfterCancellingEveryFormGoesStraightBack) {
    h.io.press(KEY_DOWN, 4).press(KEY_ENTER).press(KEY_ENTER).press('+').press(KEY_ESC).press(KEY_ESC);
    h.run();
    EXPECT_EQ(window_flow.current_window, W_MAIN);
    EXPECT_EQ(h.port_bytes(), "");
}

TEST_F(run_fixture, PenThicknessNeedsPlotterMode) {
    // Plotter menu, "Set Pen Thickness", the second item.
    open_menu(h.io, MODE_PLOTTER);
    h.io.press(row_key(W_PLOTTER_MENU, "Set Pen Thickness")).press(KEY_DOWN).press(KEY_ENTER).press(KEY_ENTER);
    h.run();
    EXPECT_EQ(h.io.bells, 1);  // the printer is in KELM mode
    EXPECT_EQ(h.port_bytes(), "");
    EXPECT_EQ(window_flow.current_window, W_PLOTTER_MENU);
}

TEST_F(run_fixture, PortNamePromptAndError103ComeUpOverThePortMenu) {
    // "Select Printer Port", "Other Printer"; the keys run out in the name
    // prompt, or in the box of error 103 for a name that cannot be opened.
    struct {
        const char* typed;
        int top;
        int col, row;
        const char* port_item;  // a line of the port menu beside the box
    } cases[] = {{"", 35, 35, 13, "COM1:"}, {"no/such/dev\r", 7, 29, 19, "Output to a File"}};
    for (auto& c : cases) {
        harness h2;
        h2.io.press(KEY_END).press(KEY_ENTER).press(KEY_HOME).press(KEY_DOWN, 10).press(KEY_ENTER);
        h2.io.type(c.typed);
        h2.run();
        EXPECT_EQ(top_window(), c.top) << c.top;
        EXPECT_EQ(window_below_top(1), 6) << c.top;
        std::string item = c.port_item;
        EXPECT_EQ(screen_text(c.col, c.row, static_cast<int>(item.size())), item) << c.top;
    }
}
