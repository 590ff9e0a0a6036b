#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "app/core_state.h"
#include "app/startup.h"
#include "commands/command_menus.h"
#include "platform/keys.h"
#include "settings/font_cards.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

TEST(Startup, TitleScreenAndMainMenu) {
    harness h;
    h.run();  // no keys: stops at the first wait for a key
    EXPECT_EQ(screen_text(30, 1, 20), "ORV 5230 PrintWarden");
    EXPECT_EQ(attr_at(30, 1), 0x1E);
    EXPECT_EQ(screen_text(67, 1, 13), "Version 3.3ms");
    EXPECT_EQ(attr_at(67, 1), 0x17);
    EXPECT_EQ(screen_text(34, 4, 11), " Main Menu ");
    EXPECT_EQ(screen_text(12, 21, 56), "PostScript is a trademark of Adobe Systems Incorporated,");
    EXPECT_EQ(screen_text(12, 22, 44), "            registered in the United States.");
    EXPECT_EQ(attr_at(12, 21), 0x1F);
    EXPECT_EQ(screen_text(2, 25, 15), "Emulation Mode:");
    EXPECT_EQ(screen_text(18, 25, 10), " KELM     ");
    EXPECT_EQ(screen_text(52, 25, 13), "Printer Port:");
    EXPECT_EQ(screen_text(66, 25, 3), "PRN");
    // Centred items on every second row, the bar on the first.
    EXPECT_EQ(screen_text(25, 6, 28), "Setup with ORV KELM Commands");
    EXPECT_EQ(screen_text(24, 12, 31), "Setup with PostScript* Commands");
    EXPECT_EQ(screen_text(30, 16, 19), "Select Printer Port");
    EXPECT_EQ(attr_at(22, 6), 0x03);
    EXPECT_EQ(attr_at(57, 6), 0x03);
    EXPECT_EQ(attr_at(21, 6), 0x70);
    EXPECT_EQ(attr_at(22, 8), 0x70);
    // The screen outside the windows is blue.
    EXPECT_EQ(attr_at(1, 10) & 0xF0, 0x10);
}

TEST(Startup, EscapeAndF3EndWithTheClosingNote) {
    for (int key : {KEY_ESC, KEY_F3}) {
        harness h;
        // A card's font list still held by " Select a Font ".
        font_card_memory.card.mode = MODE_KELM;
        font_card_memory.card.count = 1;
        font_card_memory.card.names = std::make_unique<char[]>(CARD_NAME_SLOT);
        window_table[W_CARD_FONTS].list_text = font_card_memory.card.names.get();
        window_table[W_CARD_FONTS].item_count = 1;
        h.io.press(key);
        EXPECT_EQ(h.run(), 0);
        EXPECT_TRUE(std::filesystem::exists(h.path("prev.dat")));
        EXPECT_EQ(font_card_memory.card.names, nullptr);
        EXPECT_EQ(window_table[W_CARD_FONTS].list_text, nullptr);
        EXPECT_EQ(h.io.out,
                  "\n\nNote: Many application software programs precede all printed jobs\n"
                  "      with a reset command, which can override the settings you have\n"
                  "      selected through PrintWarden.\n\n");
        EXPECT_TRUE(h.io.released);
        EXPECT_EQ(attr_at(1, 1), 0x07);
    }
}

// The Ctrl-C key ends the menus as the interrupt does: the record kept, the
// closing note, the terminal given back, status 128 + INT; in a form a
// value half typed is dropped.
TEST(Startup, CtrlCEndsWithTheInterruptsStatus) {
    struct {
        const char* where;
        std::vector<int> keys;
    } cases[] = {
        {"the main menu", {}},
        {"a command menu", {KEY_ENTER}},
        {"a form", {KEY_ENTER, row_key(builtin_row(W_KELM_MENU, "Set Number of Copies")), '7'}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        harness h;
        for (int k : c.keys) h.io.press(k);
        h.io.press(TYPED_CTRL_C);
        EXPECT_EQ(h.run(), 128 + SIGINT);
        EXPECT_TRUE(std::filesystem::exists(h.path("prev.dat")));
        EXPECT_NE(h.io.out.find("Note: Many application software programs"), std::string::npos);
        EXPECT_TRUE(h.io.released);
    }
}

TEST(Startup, ProgramDirIsCutAfterTheLastSeparator) {
    struct {
        const char* path;
        const char* dir;
    } cases[] = {
        {"/usr/local/printwarden/printwarden", "/usr/local/printwarden/"},
        {"printwarden", ""},
        {"C:\\PW\\PW.EXE", "C:\\PW\\"},
        {"A:PW.EXE", "A:"},
        {"./pw", "./"},
    };
    for (auto& c : cases) {
        set_program_dir(c.path);
        EXPECT_EQ(program_files.dir, c.dir) << c.path;
    }
    std::string longpath(4000, 'd');
    longpath += "/pw";
    set_program_dir(longpath.c_str());
    EXPECT_EQ(program_files.dir.size(), 4001u);
}

TEST(Startup, FirstKeyRemovesTheNotice) {
    harness h;
    h.io.press(KEY_DOWN);
    h.run();
    EXPECT_EQ(screen_text(1, 21, 80), std::string(80, ' '));
    EXPECT_EQ(screen_text(24, 12, 31), "Setup with PostScript Commands ");
    EXPECT_EQ(attr_at(22, 8), 0x03);  // the bar moved to item 2
    EXPECT_EQ(window_flow.notice_shown, 0);
}

TEST(Startup, ModeswitchWithAnUnknownWordEndsAtOnce) {
    harness h;
    EXPECT_EQ(h.run({"modeswitch", "banana"}), 2);
    EXPECT_EQ(h.io.out, "");
    EXPECT_EQ(h.io.err, "printwarden: unknown mode banana (KELM, ORV, HP, PCL, GL, plotter, PS, PostScript)\n");
    EXPECT_FALSE(std::filesystem::exists(h.path("prev.dat")));
}

TEST(Startup, ThreeWordsWithoutModeswitchStartNormally) {
    harness h;
    h.write_file("default.cds", "HP Mine;27,69\n");
    h.write_file("other.cds", "HP Other;1\nHP Other;2\n");
    h.run({"other.cds", "hp", "more"});
    EXPECT_EQ(window_flow.current_window, W_MAIN);
    EXPECT_EQ(program_run.command_line_switch, 0);
    // default.cds, not the first word
    EXPECT_EQ(window_table[W_HP_MENU].item_count, menu_builtin_count(W_HP_MENU) + 1);
    EXPECT_EQ(screen_text(30, 1, 20), "ORV 5230 PrintWarden");
}

// A refused PASSWORD line is said once with the rule, and the factory
// password is sent; a valid one says nothing.
TEST(Startup, ARefusedPasswordLineIsSaidOnce) {
    struct {
        const char* line;
        bool refused;
    } cases[] = {
        {"PASSWORD 123456\n", true},
        {"PASSWORD 4711 \n", true},
        {"PASSWORD\n", true},
        {"PASSWORD 4711\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The menus: a box over the title screen, then the menus as ever.
        harness menus;
        menus.write_file("default.cds", c.line);
        EXPECT_EQ(menus.run(), -1);
        EXPECT_EQ(screen_text(16, 9, 49) == "The command file's PASSWORD line was ignored: the", c.refused);
        if (c.refused) {
            EXPECT_EQ(screen_text(16, 11, 48), "blanks, \"%\" or \"\\\", with parentheses only around");
            EXPECT_EQ(menus.io.bells, 1);
            menus.io.press(KEY_ENTER).press(KEY_ESC);
            EXPECT_EQ(menus.resume(), 0);
            EXPECT_EQ(menus.io.bells, 1);
        }
        // The command line: one line on standard error, and the action goes on.
        for (const char* action : {"modeswitch", "send"}) {
            harness line;
            line.use_output_file();
            line.write_file("default.cds", c.line);
            const std::vector<std::string> args = std::string(action) == "send"
                                                      ? std::vector<std::string>{"send", "KELM", "a"}
                                                      : std::vector<std::string>{"modeswitch", "PS"};
            EXPECT_EQ(line.run(args), 0) << action;
            const std::string said =
                "printwarden: The command file's PASSWORD line was ignored: the password is 1 to 5";
            EXPECT_EQ(line.io.err.find(said) != std::string::npos, c.refused) << line.io.err;
            EXPECT_EQ(line.io.err.find(said), line.io.err.rfind(said));
            const char* sent = c.refused ? "serverdict begin     0 exitserver" : "serverdict begin  4711 exitserver";
            EXPECT_NE(line.port_bytes().find(sent), std::string::npos) << action;
        }
    }
}

// A command file that never ends is read as far as its limit: the menus
// come up, with the built-in rows.
TEST(Startup, ACommandFileThatNeverEndsStillReachesTheMenus) {
    harness h;
    h.io.press(KEY_ENTER);  // the KELM menu
    EXPECT_EQ(h.run({"/dev/zero"}), -1);
    EXPECT_EQ(window_table[W_KELM_MENU].item_count, menu_builtin_count(W_KELM_MENU));
    EXPECT_NE(screen_dump().find("Switch to HP mode"), std::string::npos) << screen_dump();
}
