#include <gtest/gtest.h>

#include <filesystem>

#include "app/mode_switch.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "settings/page_format.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "ui/messages.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "state/prev_file.h"

namespace {
std::string sequence(int mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}
}  // namespace

TEST(Modeswitch, EverySpellingOfEveryMode) {
    struct {
        const char* keyword;
        const char* word;
        emulation_mode mode;
        // clang-format off
    } cases[] = {
        {"modeswitch", "KELM", MODE_KELM}, {"MODESWITCH", "orv", MODE_KELM},  {"ModeSwitch", "hp", MODE_HP},
        {"modeswitch", "Pcl", MODE_HP},    {"modeswitch", "gl", MODE_PLOTTER}, {"modeswitch", "PLOTTER", MODE_PLOTTER},
        {"modeswitch", "ps", MODE_POSTSCRIPT}, {"modeswitch", "postscript", MODE_POSTSCRIPT},
    };
    // clang-format on
    for (auto& c : cases) {
        harness h;
        h.use_output_file();
        EXPECT_EQ(h.run({c.keyword, c.word, "ignored"}), 0) << c.word;
        EXPECT_EQ(h.port_bytes(), sequence(c.mode)) << c.word;
        EXPECT_EQ(printer_mode.current_mode, c.mode) << c.word;
        EXPECT_EQ(h.io.out, "") << c.word;
        EXPECT_EQ(h.io.err, "") << c.word;
        EXPECT_EQ(h.io.bells, 0) << c.word;
    }
}

TEST(Modeswitch, SavesTheNewModeWithoutTheFontListAndDrawsNothing) {
    harness h;
    prev_file before;
    before.name = h.path("out.prn");
    before.add_font(3);
    h.write_file("prev.dat", before.bytes());
    EXPECT_EQ(h.run({"modeswitch", "HP"}), 0);
    EXPECT_EQ(h.port_bytes(), sequence(MODE_HP));
    prev_file after = before;
    after.flags = MODE_HP;
    after.font_block = false;
    after.lines.clear();
    after.records.clear();
    EXPECT_EQ(h.read_file("prev.dat"), after.bytes());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen_row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(h.io.out, "");
}

TEST(Modeswitch, LeavingPostScriptWaitsNineSecondsAndDrawsNothing) {
    harness h;
    h.use_output_file();
    printer_mode.current_mode = MODE_POSTSCRIPT;
    EXPECT_EQ(h.run({"modeswitch", "hp"}), 0);
    EXPECT_EQ(h.port_bytes(), sequence(MODE_KELM) + sequence(MODE_HP));
    EXPECT_EQ(h.io.sleeps, std::vector<int>{9});
    EXPECT_EQ(screen_text(20, 9, 3), "   ");
}

// The record takes the mode of the last sequence the printer took: none
// when the write fails, the power-on mode when Ctrl-C stops the wait on the
// way out of PostScript, and the line says why.
TEST(Modeswitch, RecordsTheModeOfTheLastSequenceThePrinterTook) {
    struct {
        const char* what;
        const char* device;  // null: an output file
        int from;
        const char* to;
        int stop_at;  // the stop check that finds Ctrl-C (0: none)
        int status;
        std::vector<int> sent;
        int recorded;
        const char* err;
    } cases[] = {
        // clang-format off
        {"the write fails", "/dev/full", MODE_KELM, "plotter", 0, 1, {}, MODE_KELM,
         "printwarden: the mode switch could not be written to /dev/full: No space left on device\n"},
        {"Ctrl-C in the wait out of PostScript", nullptr, MODE_POSTSCRIPT, "hp", 1, 1, {MODE_KELM}, MODE_KELM,
         "printwarden: Stopped\n"},
        {"the whole way out of PostScript", nullptr, MODE_POSTSCRIPT, "hp", 0, 0, {MODE_KELM, MODE_HP}, MODE_HP, ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        prev_file before;
        before.port = c.device ? 11 : 12;
        before.name = c.device ? c.device : h.path("out.prn");
        before.flags = static_cast<uint8_t>(c.from);
        h.write_file("prev.dat", before.bytes());
        h.io.stop_at = c.stop_at;
        EXPECT_EQ(h.run({"modeswitch", c.to}), c.status);
        EXPECT_EQ(h.read_file("prev.dat")[5] & 0x0F, c.recorded);
        EXPECT_EQ(h.io.err, c.err);
        if (c.device) continue;
        std::string sent;
        for (int m : c.sent) sent += sequence(m);
        EXPECT_EQ(h.port_bytes(), sent);
    }
}

// In the words of the boxes, as every action says it, and nothing is
// recorded.
TEST(Modeswitch, APortThatDoesNotOpenIsNamedAndFails) {
    const std::vector<std::vector<std::string>> actions = {{"modeswitch", "HP"}, {"send", "KELM", "Form Feed"}};
    for (const auto& action : actions) {
        harness h;
        output_port.port_index = 11;
        output_port.port_name = "/nonexistent/dir/lp";
        EXPECT_EQ(h.run(action), 1) << action[0];
        EXPECT_EQ(h.io.err, "printwarden: " +
                                message_text(ERR_PORT_OPEN, "/nonexistent/dir/lp", "No such file or directory") + "\n");
        EXPECT_FALSE(std::filesystem::exists(h.path("prev.dat"))) << action[0];
    }
}

TEST(Modeswitch, CarriesThePasswordOfTheCommandFile) {
    harness h;
    h.use_output_file();
    h.write_file("default.cds", "PASSWORD 4711\n");
    EXPECT_EQ(h.run({"modeswitch", "PS"}), 0);
    EXPECT_NE(h.port_bytes().find("serverdict begin  4711 exitserver"), std::string::npos);
}

// Without a mode it is a wrong command line, even beside a file of that
// name, which is named as ./modeswitch.
TEST(Modeswitch, WithoutAModeIsAUsageError) {
    harness h;
    h.use_output_file();
    h.write_file("modeswitch", "HP Mine;27,69\n");
    EXPECT_EQ(h.run({"modeswitch"}), 2);
    EXPECT_EQ(h.io.err,
              "printwarden: modeswitch needs a mode\nUsage: printwarden [-p PORT] [-n] [--log FILE] modeswitch MODE\n"
              "See printwarden --help.\n");
    EXPECT_EQ(h.io.presents, 0);
    EXPECT_EQ(h.port_bytes(), "");
    h.run({"./modeswitch"});
    EXPECT_EQ(window_table[W_HP_MENU].item_count, menu_builtin_count(W_HP_MENU) + 1);
}

// Switches made from a command menu: what is sent, drawn and kept.
namespace {

// Keeps the screen as it is when a wait begins.
struct snapshot_platform : fake_platform {
    std::string at_wait;
    int attr_box = -1, attr_shadow = -1, attr_shadow_row = -1;
    void sleep_seconds(int seconds) override {
        at_wait = screen_text(20, 9, 43) + "|" + screen_text(20, 10, 44) + "|" + screen_text(20, 11, 44) + "|" +
                  screen_text(22, 12, 42);
        attr_box = attr_at(20, 10);
        attr_shadow = attr_at(63, 11);
        attr_shadow_row = attr_at(40, 12);
        fake_platform::sleep_seconds(seconds);
    }
};

void add_font(uint16_t id) {
    downloaded_font f;
    f.id = id;
    ASSERT_EQ(add_downloaded_font(f, "font"), 0);
}

}  // namespace

TEST(MenuSwitch, DetourOutOfPostScriptShowsTheBoxWhileWaiting) {
    harness h;
    snapshot_platform io;
    set_platform(&io);
    h.use_output_file();
    printer_mode.current_mode = MODE_POSTSCRIPT;
    add_font(5);
    page_settings.lines_per_page = 30;
    io.press(KEY_DOWN, 3).press(KEY_ENTER).press('b');  // PostScript menu, to HP
    h.run();
    EXPECT_EQ(h.port_bytes(), sequence(MODE_KELM) + sequence(MODE_HP));
    EXPECT_EQ(io.sleeps, std::vector<int>{9});
    const std::string line(41, '\xC4');
    EXPECT_EQ(io.at_wait, cp437_to_utf8("\xDA" + line + "\xBF") + "|" +
                              cp437_to_utf8("\xB3  Mode switch in progress, please wait.  \xB3\xDB") + "|" +
                              cp437_to_utf8("\xC0" + line + "\xD9\xDB") + "|" + cp437_to_utf8(std::string(42, '\xDB')));
    EXPECT_EQ(io.attr_box, 0x30);
    EXPECT_EQ(io.attr_shadow, 0x00);
    EXPECT_EQ(io.attr_shadow_row, 0x00);
    // The HP menu now stands where the PostScript menu was; the box is gone.
    EXPECT_EQ(window_flow.current_window, W_HP_MENU);
    // Its rows from screen row 4, text from column 17.
    EXPECT_EQ(screen_text(17, 4 + builtin_row(W_HP_MENU, "Form Feed"), 49), "Form Feed" + std::string(40, ' '));
    EXPECT_EQ(screen_text(63, 10, 1), " ");
    EXPECT_EQ(screen_text(17, 4 + builtin_row(W_HP_MENU, "Set Paper Source and Size"), 25),
              "Set Paper Source and Size");
    EXPECT_EQ(downloaded_fonts.count, 0);
    EXPECT_EQ(page_settings.lines_per_page, 64);
}

TEST(MenuSwitch, KeysPressedDuringTheDetourAreDropped) {
    harness h;
    h.use_output_file();
    printer_mode.current_mode = MODE_POSTSCRIPT;
    h.io.press(KEY_DOWN, 3).press(KEY_ENTER).press('b');  // PostScript menu, to HP
    h.io.typed_while_waiting = {KEY_DOWN, KEY_ENTER, KEY_F3};
    EXPECT_EQ(h.run(), -1);  // still running: the keys ran out
    EXPECT_EQ(window_flow.current_window, W_HP_MENU);
    EXPECT_EQ(printer_mode.current_mode, MODE_HP);
    EXPECT_TRUE(h.io.keys.empty());
}

TEST(MenuSwitch, WhatEachSwitchSendsAndKeeps) {
    struct {
        const char* what;
        emulation_mode from;
        int power_on;  // field value: mode - 1
        int menu_item;
        int key;
        std::vector<int> sent;
        emulation_mode mode_after;
        bool fonts_kept;
    } cases[] = {
        {"PostScript to the power-on mode HP", MODE_POSTSCRIPT, 1, 4, 'b', {MODE_HP}, MODE_HP, false},
        {"PostScript to KELM, power-on PostScript", MODE_POSTSCRIPT, 3, 4, 'a', {MODE_KELM}, MODE_KELM, false},
        {"KELM to PostScript", MODE_KELM, 0, 1, 'd', {MODE_POSTSCRIPT}, MODE_POSTSCRIPT, false},
        {"Reset Printer in the HP menu", MODE_HP, 0, 2, row_key(W_HP_MENU, "Reset Printer"), {MODE_HP}, MODE_HP, true},
        {"Switch to the mode it is in", MODE_PLOTTER, 0, 3, 'c', {MODE_PLOTTER}, MODE_PLOTTER, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        h.use_output_file();
        printer_mode.current_mode = c.from;
        form_table[W_COMMON_DEFAULTS].fields[0].value = static_cast<uint16_t>(c.power_on);
        add_font(7);
        h.io.press(KEY_DOWN, c.menu_item - 1).press(KEY_ENTER).press(c.key);
        h.run();
        std::string sent;
        for (int m : c.sent) sent += sequence(m);
        EXPECT_EQ(h.port_bytes(), sent);
        EXPECT_EQ(h.io.seconds_slept, 0);
        EXPECT_NE(screen_bytes(20, 9, 1), "\xDA");  // no box
        EXPECT_NE(screen_bytes(62, 10, 1), "\xB3");
        EXPECT_EQ(printer_mode.current_mode, c.mode_after);
        EXPECT_EQ(window_flow.current_window, c.mode_after + 1);
        EXPECT_EQ(downloaded_fonts.count, c.fonts_kept ? 1 : 0);
    }
}

TEST(MenuSwitch, NewMenuGetsItsBarAndLosesTheOldMarkers) {
    harness h;
    h.use_output_file();
    std::string file;
    for (int i = 0; i < 10; ++i) file += "KELM Row " + std::to_string(i) + ";1\n";
    h.write_file("default.cds", file);
    h.io.press(KEY_ENTER);
    h.run();
    ASSERT_EQ(screen_text(55, 3, 5), " more");  // 25 rows in the KELM menu
    h.io.press('c');                            // to Plotter
    h.resume();
    ASSERT_EQ(window_flow.current_window, W_PLOTTER_MENU);
    EXPECT_EQ(screen_bytes(55, 3, 12), std::string(12, '\xC4'));
    EXPECT_EQ(attr_at(55, 3), 0x70);
    EXPECT_EQ(screen_text(17, 4, 26), "Switch to ORV KELM mode   ");
    // The bar sits on the Plotter menu's own first row, nowhere else.
    for (int row = 4; row <= 21; ++row) EXPECT_EQ(attr_at(16, row), row == 4 ? 0x03 : 0x70) << row;
    EXPECT_EQ(attr_at(65, 4), 0x03);
    // Escape lands on the Plotter item of the main menu.
    h.io.press(KEY_ESC);
    h.resume();
    EXPECT_EQ(window_table[W_MAIN].current, 3);
    EXPECT_EQ(attr_at(40, 10), 0x03);
}

// A prev.dat that cannot be replaced (here a folder stands in its place)
// is said on standard error, by the switch and by a run of the menus; the
// switch then ends with 1.
TEST(Modeswitch, UnsavedStateIsSaid) {
    struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {{{"modeswitch", "HP"}, 1}, {{}, 0}};
    for (auto& c : cases) {
        harness h;
        h.use_output_file();
        std::filesystem::create_directories(h.path("prev.dat/kept"));
        if (c.args.empty()) h.io.press(KEY_ESC);
        EXPECT_EQ(h.run(c.args), c.status);
        const std::string said = c.args.empty()
                                     ? "printwarden: the settings could not be saved: "
                                     : "printwarden: sent to file:" + h.path("out.prn") + ", but not remembered: ";
        EXPECT_NE(h.io.err.find(said + "cannot write " + h.path("prev.dat")), std::string::npos) << h.io.err;
        EXPECT_TRUE(std::filesystem::is_directory(h.path("prev.dat/kept")));
    }
}
