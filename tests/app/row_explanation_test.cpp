// F1 in a command menu: a box with what the highlighted row would send;
// nothing goes to the port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/keys.h"
#include "prev_file.h"
#include "support/harness.h"
#include "ui/explain_box.h"

namespace {

std::string prev_dat(int mode) {
    reset_all_state();
    prev_file p;
    p.name = "out.prn";
    p.flags = static_cast<uint8_t>(mode | 0x10 | 0x40 | 0x80);
    return p.bytes();
}

}  // namespace

TEST(RowExplanation, F1ShowsWhatTheRowSendsAndSendsNothing) {
    const struct {
        const char* what;
        int mode;
        int down;  // rows below the first
        std::vector<std::string> shown;
    } cases[] = {
        {"Form Feed", 2, 5, {"PCL  Form Feed"}},
        {"a switch out of PostScript by way of the power-on mode",
         4,
         1,
         {"Leave PostScript by way of ORV KELM mode", "Switch to HP mode (PostScript password hidden)"}},
        {"a row that opens a window", 2, 6, {"Opens the window \"Number of Copies\"; nothing is sent."}},
        {"a command file row that sends a file", 1, 15, {"Sends the file doc.txt:", "text (6 bytes)", "Form Feed"}},
        {"a command file row of bytes", 2, 15, {"PCL  Number of copies: 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        h.write_file("prev.dat", prev_dat(c.mode));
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
    h.write_file("prev.dat", prev_dat(2));
    h.io.press(KEY_ENTER).press(KEY_DOWN, 5).press(KEY_F1).press(KEY_PGDN).press(KEY_SPACE);
    ASSERT_EQ(h.run(), -1);
    EXPECT_EQ(screen_row(3).find("What It Sends"), std::string::npos) << screen_dump();
    EXPECT_NE(screen_row(24).find("F1 = What It Sends"), std::string::npos) << screen_row(24);
    EXPECT_EQ(h.port_bytes(), "");
    // Enter on the row still sends it.
    h.io.press(KEY_ENTER);
    EXPECT_EQ(h.resume(), -1);
    EXPECT_EQ(h.port_bytes(), "\f");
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
