// -n: the actions' bytes explained on standard output; the port and
// "prev.dat" stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "fonts/font_files.h"
#include "platform/keys.h"
#include "state/prev_file.h"
#include "support/harness.h"
#include "support/menu_rows.h"

namespace {

// "prev.dat" of a printer in `mode` whose port is the output file
// "out.prn", with the KELM and Type 1 font folders of `h`.
std::string prev_dat(const harness& h, int mode) {
    reset_all_state();
    prev_file p;
    p.name = "out.prn";
    p.flags = static_cast<uint8_t>(mode | 0x10 | 0x40 | 0x80);
    p.paths[0] = prev_file::path_field(h.path("kelm"));
    p.paths[1] = prev_file::path_field(h.path("type1"));
    return p.bytes();
}

void put_fonts(const harness& h) {
    std::filesystem::create_directories(h.dir / "kelm");
    std::filesystem::create_directories(h.dir / "type1");
    h.write_file("kelm/courier.dlf", font_files::kelm_font(font_files::kelm{}));
    h.write_file("type1/test.pfb", font_files::type1_font("Test Sans Regular"));
    h.write_file("doc.txt", "a page\f");
}

constexpr char PASSWORD[] = "Zq7Kx";

}  // namespace

TEST(DryRun, ExplainsWhatWouldBeSentAndTouchesNothing) {
    const struct {
        std::vector<std::string> args;
        int mode;
        std::vector<std::string> lines;  // each in some line of the output
    } cases[] = {
        {{"-n", "send", "HP", "Form Feed"}, 2, {"Form Feed"}},
        {{"--dry-run", "send", "KELM", "Switch to HP mode"}, 1, {"Switch to HP"}},
        {{"-n", "print", "doc.txt"}, 1, {"text (6 bytes)", "Form Feed"}},
        {{"-n", "download", "type1/test.pfb"}, 4, {"Test Sans Regular"}},
        {{"-n", "download", "kelm/courier.dlf"}, 1, {"\"Courier\""}},
        // Leaving PostScript by way of KELM, without the wait.
        {{"-n", "modeswitch", "HP"}, 4, {"Leave PostScript by way of ORV KELM mode", "Switch to HP mode"}},
        {{"-n", "modeswitch", "PS"}, 1, {"Switch to PostScript mode"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        harness h;
        put_fonts(h);
        h.write_file("default.cds", std::string("PASSWORD ") + PASSWORD + "\n");
        const std::string prev = prev_dat(h, c.mode);
        h.write_file("prev.dat", prev);
        EXPECT_EQ(h.run(c.args), 0) << h.io.err;
        for (const std::string& want : c.lines) EXPECT_NE(h.io.out.find(want), std::string::npos) << h.io.out;
        EXPECT_FALSE(std::filesystem::exists(h.path("out.prn")));
        EXPECT_EQ(h.read_file("prev.dat"), prev);
        EXPECT_TRUE(h.io.sleeps.empty());
        EXPECT_EQ(h.io.out.find(PASSWORD), std::string::npos) << h.io.out;
        EXPECT_EQ(h.io.out.find("5a 71"), std::string::npos) << h.io.out;
    }
}

// Fonts downloaded in the menus go again, into the explainer only.
TEST(DryRun, RedownloadNamesTheRememberedFonts) {
    harness h;
    put_fonts(h);
    h.write_file("prev.dat", prev_dat(h, 1));
    for (int key : {KEY_ENTER, row_key(W_KELM_MENU, "Download Fonts"), KEY_SPACE, KEY_ENTER, KEY_ESC, KEY_ESC})
        h.io.press(key);
    ASSERT_EQ(h.run(), 0);
    std::filesystem::remove(h.path("out.prn"));
    const std::string prev = h.read_file("prev.dat");
    h.io.out.clear();
    EXPECT_EQ(h.run({"-n", "redownload"}), 0) << h.io.err;
    EXPECT_NE(h.io.out.find("\"Courier\""), std::string::npos) << h.io.out;
    EXPECT_FALSE(std::filesystem::exists(h.path("out.prn")));
    EXPECT_EQ(h.read_file("prev.dat"), prev);
}

TEST(DryRun, GoesOnlyWithAnActionThatSends) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-n", "rows", "HP"}, std::vector<std::string>{"-n", "explain", "x"},
          std::vector<std::string>{"-n"}, std::vector<std::string>{"-nx", "send", "HP", "f"}}) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : args[0]);
        harness h;
        EXPECT_EQ(h.run(args), 2);
        EXPECT_EQ(h.io.err.rfind("printwarden: ", 0), 0u) << h.io.err;
        EXPECT_FALSE(std::filesystem::exists(h.path("out.prn")));
    }
}
