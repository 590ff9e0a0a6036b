#include <gtest/gtest.h>

#include "app/core_state.h"
#include "state/state_layout.h"
#include "app/mode_switch.h"
#include "app/startup.h"
#include "app/state_load.h"
#include "state/state_file.h"
#include "fonts/downloaded_fonts.h"
#include "state/prev_file.h"
#include "support/harness.h"

namespace {

std::string word(size_t v) { return prev_file::word(static_cast<uint16_t>(v)); }
std::string text(const std::string& s) { return word(s.size()) + s; }

}  // namespace

// The files of the remembered fonts: a block that is whole is taken, any
// other is passed over without reading past its end, and the fonts
// themselves stay.
TEST(FontFilesBlock, OnlyAWholeBlockIsTaken) {
    const std::string a = "/fonts/gothic.sfp", b = "/fonts/script.sfp";
    const std::string pfb = "/fonts/test.pfb", name = "Test Sans";
    struct {
        const char* what;
        emulation_mode mode;
        std::string block;
        std::vector<std::string> files;  // of the two HP fonts
        size_t type1;
        // clang-format off
    } cases[] = {
        {"whole", MODE_HP, "FN" + word(2) + text(a) + text(b) + word(0), {a, b}, 0},
        {"fewer files than fonts", MODE_HP, "FN" + word(1) + text(a) + word(0), {a, ""}, 0},
        {"a name over the limit", MODE_HP,
         "FN" + word(2) + text(std::string(MAX_FONT_FILE_NAME + 1, 'a')) + text(b) + word(0), {"", ""}, 0},
        {"a name as long as the limit", MODE_HP,
         "FN" + word(2) + text(std::string(MAX_FONT_FILE_NAME, 'a')) + text(b) + word(0),
         {std::string(MAX_FONT_FILE_NAME, 'a'), b}, 0},
        {"more files than the file holds", MODE_HP, "FN" + word(0xFFFF) + text(a) + text(b) + word(0), {"", ""}, 0},
        {"cut inside a name", MODE_HP, "FN" + word(2) + text(a) + text(b).substr(0, 6), {"", ""}, 0},
        {"cut before the Type 1 count", MODE_HP, "FN" + word(2) + text(a) + text(b), {"", ""}, 0},
        {"another tag", MODE_HP, "FX" + word(2) + text(a) + text(b) + word(0), {"", ""}, 0},
        {"Type 1 whole", MODE_POSTSCRIPT, "FN" + word(0) + word(1) + text(pfb) + text(name), {}, 1},
        {"Type 1 cut in its name", MODE_POSTSCRIPT, "FN" + word(0) + word(1) + text(pfb) + word(9) + "Test", {}, 0},
        {"Type 1 count over the file", MODE_POSTSCRIPT, "FN" + word(0) + word(0xFFFF) + text(pfb) + text(name), {},
         0},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        reset_all_state();
        program_files.dir = h.dir.string() + "/";
        prev_file f;
        f.name = h.path("out.prn");
        f.flags = static_cast<uint8_t>(c.mode);
        if (c.mode == MODE_HP) {
            f.add_font(1, 3);
            f.add_font(2, 3);
        }
        const std::string bytes = f.bytes() + c.block;
        h.write_file("prev.dat", bytes);
        program_run.command_line_switch = 1;  // the fonts without the question
        load_state();
        ASSERT_EQ(downloaded_fonts.count, static_cast<int>(c.files.size()));
        for (size_t i = 0; i < c.files.size(); ++i) EXPECT_EQ(downloaded_font_file(static_cast<int>(i)), c.files[i]);
        ASSERT_EQ(downloaded_fonts.type1.size(), c.type1);
        if (c.type1) {
            EXPECT_EQ(downloaded_fonts.type1[0].file, pfb);
            EXPECT_EQ(downloaded_fonts.type1[0].name, name);
        }
        // A whole block is written back as it was read.
        if (c.what == std::string("whole") || c.what == std::string("Type 1 whole")) {
            EXPECT_EQ(state_file_bytes(), bytes);
        }
    }
}
