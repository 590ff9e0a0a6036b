// F1 in a command menu: a box with what the highlighted row would send;
// nothing goes to the port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "commands/command_menus.h"
#include "state/prev_file.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "ui/explain_box.h"

TEST(RowExplanation, F1ShowsWhatTheRowSendsAndSendsNothing) {
    const struct {
        const char* what;
        int mode;
        int down;  // rows below the first
        std::vector<std::string> shown;
        // clang-format off
    } cases[] = {
        {"Form Feed", 2, builtin_row(W_HP_MENU, "Form Feed"), {"PCL  Form Feed"}},
        {"a switch out of PostScript by way of the power-on mode",
         4,
         builtin_row(W_PS_MENU, "Switch to HP mode"),
         {"Leave PostScript by way of ORV KELM mode", "Switch to HP mode (PostScript password hidden)"}},
        {"a row that opens a window", 2, builtin_row(W_HP_MENU, "Set Number of Copies"),
         {"Opens the window \"Number of Copies\"; nothing is sent."}},
        // The file's rows come behind the built-in ones.
        {"a command file row that sends a file", 1, menu_builtin_count(W_KELM_MENU),
         {"Sends the file doc.txt:", "text (6 bytes)", "Form Feed"}},
        {"a command file row of bytes", 2, menu_builtin_count(W_HP_MENU), {"PCL  ESC&l2X  Number of copies: 2"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        h.write_file("prev.dat", prev_in_mode(c.mode));
        h.write_file("doc.txt", "a page\f");
        h.write_file("default.cds", "PASSWORD Zq7Kx\nHP Two copies;27,38,108,50,88\nKELM Setup page;doc.txt\n");
        h.io.press(KEY_ENTER).press(KEY_DOWN, c.down).press(KEY_F1);
        ASSERT_EQ(h.run(), -1);
        const std::string screen = screen_dump();
        EXPECT_NE(screen_row(3).find(" What It Sends "), std::string::npos) << screen;
        for (const std::string& s : c.shown) EXPECT_NE(screen.find(s), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Zq7Kx"), std::string::npos) << screen;
        EXPECT_NE(screen_row(24).find("Any other key to Close"), std::string::npos);
        EXPECT_EQ(h.port_bytes(), "");
    }
}

// Any key but a scroll key closes the box over the menu as it was.
TEST(RowExplanation, AnyOtherKeyClosesTheBox) {
    harness h;
    h.write_file("prev.dat", prev_in_mode(2));
    h.io.press(KEY_ENTER)
        .press(KEY_DOWN, builtin_row(W_HP_MENU, "Form Feed"))
        .press(KEY_F1)
        .press(KEY_PGDN)
        .press(KEY_SPACE);
    ASSERT_EQ(h.run(), -1);
    EXPECT_EQ(screen_row(3).find("What It Sends"), std::string::npos) << screen_dump();
    EXPECT_NE(screen_row(24).find("F1 = What It Sends"), std::string::npos) << screen_row(24);
    EXPECT_EQ(h.port_bytes(), "");
    // Enter on the row still sends it.
    h.io.press(KEY_ENTER);
    EXPECT_EQ(h.resume(), -1);
    EXPECT_EQ(h.port_bytes(), "\f");
}

// A row the printer's mode refuses: F1 says so, and reads the row as its
// own mode would; Enter still refuses it.
TEST(RowExplanation, F1OnARefusedRowSaysEnterWouldRefuseIt) {
    // From the HP row of the main menu to the PostScript menu, its row
    // "Form Feed", F1; then the box closed and Enter.
    for (const bool enter : {false, true}) {
        harness h;
        h.write_file("prev.dat", prev_in_mode(2));
        h.io.press(KEY_DOWN, 2).press(KEY_ENTER).press(KEY_DOWN, builtin_row(W_PS_MENU, "Form Feed")).press(KEY_F1);
        if (enter) h.io.press(KEY_SPACE).press(KEY_ENTER);
        ASSERT_EQ(h.run(), -1);
        const std::string screen = screen_dump();
        const std::vector<const char*> shown =
            enter ? std::vector<const char*>{"The printer is in the wrong"}
                  : std::vector<const char*>{"Enter would refuse this row: it is for PostScript; the printer is in",
                                             "HP mode.", "PS  Form Feed (showpage)"};
        for (const char* s : shown) EXPECT_NE(screen.find(s), std::string::npos) << s << "\n" << screen;
        EXPECT_EQ(h.port_bytes(), "");
    }
}

TEST(RowExplanation, LongLinesAreCutAtABlank) {
    const struct {
        std::string line;
        size_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", 10, {"short"}},
        {"one two three four", 9, {"one two", "three", "four"}},
        {"abcdefghijkl mn", 5, {"abcde", "fghij", "kl mn"}},
        {"", 5, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap_lines({c.line}, c.width), c.lines) << c.line;
}

// F1 in a settings form: the box names what the form's values would send,
// nothing is sent and nothing is committed: after the box, the form's Enter
// or Esc does exactly what it does without F1.
TEST(FormExplanation, F1ShowsWhatTheValuesWouldSendAndCommitsNothing) {
    using keys = std::vector<int>;
    const int hp_margins = builtin_row(W_HP_MENU, "Set Left and Top Margins");
    const struct {
        const char* what;
        int mode;
        keys to_form;  // from the main menu into the form
        keys edit;     // in the form before F1
        std::vector<std::string> shown;
        keys after;  // after F1 and the key that closes its box
        // clang-format off
    } cases[] = {
        {"margins in HP mode, sent", 2, {KEY_ENTER, KEY_DOWN, hp_margins, KEY_ENTER}, {'1', KEY_DOWN},
         {"PCL  ESC&a100L  Left margin: column 100 (1.00 in)"}, {KEY_ENTER}},
        {"margins in HP mode, cancelled and sent again", 2, {KEY_ENTER, KEY_DOWN, hp_margins, KEY_ENTER},
         {'1', KEY_DOWN}, {"PCL  ESC&a100L  Left margin"}, {KEY_ESC, KEY_ENTER, KEY_ENTER}},
        {"a margin while it is being typed", 2, {KEY_ENTER, KEY_DOWN, hp_margins, KEY_ENTER}, {'2'},
         {"PCL  ESC&a220L  Left margin: column 220 (2.00 in)"}, {KEY_DOWN, 1, KEY_ENTER}},
        {"paper in KELM mode", 1, {KEY_ENTER, KEY_DOWN, builtin_row(W_KELM_MENU, "Set Paper Source and Size"), KEY_ENTER},
         {KEY_SPACE}, {"KELM  ESC[F  Paper"}, {KEY_ENTER}},
        {"PostScript defaults, password hidden", 4, {KEY_ENTER, KEY_DOWN, builtin_row(W_PS_MENU, "Set Defaults"), KEY_ENTER},
         {KEY_SPACE}, {"PS  Start Page: Disabled", "password hidden"}, {KEY_ENTER}},
        {"the HP menu while the printer is in KELM mode", 1,
         {KEY_DOWN, 1, KEY_ENTER, KEY_DOWN, hp_margins, KEY_ENTER}, {},
         {"not in this menu's mode", "Left margin"}, {KEY_ENTER, KEY_ENTER}},
        {"power-on defaults of HP mode", 1, {KEY_DOWN, 4, KEY_ENTER, KEY_DOWN, 1, KEY_ENTER}, {KEY_SPACE},
         {"\"Set Printer to Specified Defaults\" sends", "KELM  ESC[K  HP power-on defaults"},
         {KEY_ENTER, KEY_DOWN, 3, KEY_ENTER}},
    };
    // clang-format on
    // KEY_DOWN is followed by its count.
    auto press = [](harness& h, const keys& k) {
        for (size_t i = 0; i < k.size(); ++i) {
            if (k[i] == KEY_DOWN && i + 1 < k.size()) h.io.press(KEY_DOWN, k[++i]);
            else h.io.press(k[i]);
        }
    };
    // One run from the main menu; what the port got.
    auto run = [&](int mode, const std::vector<keys>& parts, std::string* screen = nullptr) {
        harness h;
        h.write_file("prev.dat", prev_in_mode(mode));
        h.write_file("default.cds", "PASSWORD Zq7Kx\n");
        for (const keys& k : parts) press(h, k);
        EXPECT_EQ(h.run(), -1);
        if (screen) *screen = screen_dump();
        return h.port_bytes();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string screen;
        EXPECT_EQ(run(c.mode, {c.to_form, c.edit, {KEY_F1}}, &screen), "");
        EXPECT_NE(screen.find(" What It Sends "), std::string::npos) << screen;
        for (const std::string& s : c.shown) EXPECT_NE(screen.find(s), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Zq7Kx"), std::string::npos) << screen;
        const std::string sent = run(c.mode, {c.to_form, c.edit, c.after});
        EXPECT_EQ(run(c.mode, {c.to_form, c.edit, {KEY_F1, KEY_SPACE}, c.after}), sent);
        EXPECT_EQ(sent.empty(), c.shown[0] == "not in this menu's mode") << sent;
    }
}
