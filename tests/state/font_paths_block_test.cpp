#include <gtest/gtest.h>

#include "app/core_state.h"
#include "state/state_layout.h"
#include "app/mode_switch.h"
#include "app/startup.h"
#include "app/state_load.h"
#include "state/state_file.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_list.h"
#include "state/prev_file.h"
#include "support/harness.h"

namespace {

std::string word(size_t v) { return prev_file::word(static_cast<uint16_t>(v)); }
std::string text(const std::string& s) { return word(s.size()) + s; }

// A folder of `n` characters under /tmp.
std::string folder(size_t n, char c = 'k') { return "/tmp/" + std::string(n - 5, c); }

struct paths_fixture : ::testing::Test {
    harness h;
    void SetUp() override {
        reset_all_state();
        program_files.dir = h.dir.string() + "/";
    }
    // "prev.dat" of a KELM printer with the KELM and PCL folders known and
    // these fields, then `after` (what follows the form values).
    std::string prev(const std::string& kelm, const std::string& pcl, const std::string& after) {
        prev_file f;
        f.name = h.path("out.prn");
        f.flags = 0x01 | 0x10 | 0x80;
        f.paths[0] = prev_file::path_field(kelm.substr(0, 59));
        f.paths[2] = prev_file::path_field(pcl.substr(0, 59));
        return f.bytes() + after;
    }
};

}  // namespace

// A folder longer than its field is saved whole behind the other blocks,
// the field holding its first 59 characters, and read back whole.
TEST_F(paths_fixture, LongFoldersKeptWhole) {
    const std::string kelm = folder(100), pcl = folder(FONT_PATH_MAX, 'p'), type1 = "/usr/share/fonts/type1";
    set_font_path(FAMILY_KELM, kelm);
    set_font_path(FAMILY_TYPE1, type1);
    set_font_path(FAMILY_PCL, pcl);
    const std::string bytes = state_file_bytes();
    const std::string block = "FP" + text(kelm) + word(0) + text(pcl);
    ASSERT_GE(bytes.size(), block.size());
    EXPECT_EQ(bytes.substr(bytes.size() - block.size()), block);
    // The fields as an older reader finds them, behind the header (the
    // port LPT1 has no name block).
    EXPECT_EQ(bytes.substr(6, 60), prev_file::path_field(kelm.substr(0, 59)));
    EXPECT_EQ(bytes.substr(66, 60), prev_file::path_field(type1));

    h.write_file("prev.dat", bytes);
    reset_all_state();
    load_state();
    EXPECT_EQ(font_path(FAMILY_KELM), kelm);
    EXPECT_EQ(font_path(FAMILY_TYPE1), type1);
    EXPECT_EQ(font_path(FAMILY_PCL), pcl);
    EXPECT_EQ(state_file_bytes(), bytes);

    // Folders that fit their fields add no block.
    set_font_path(FAMILY_KELM, folder(59));
    set_font_path(FAMILY_PCL, "/fonts");
    EXPECT_EQ(state_file_bytes().find("FP"), std::string::npos);
}

// The block follows the font files' block when there is one.
TEST_F(paths_fixture, BehindTheOtherBlocks) {
    const std::string kelm = folder(100);
    prev_file f;
    f.name = h.path("out.prn");
    f.flags = 0x01 | 0x10;
    f.paths[0] = prev_file::path_field(kelm.substr(0, 59));
    f.add_font(1, 0);
    const std::string fn = "FN" + word(1) + text("/fonts/a.dlf") + word(0);
    const std::string bytes = f.bytes() + fn + "FP" + text(kelm) + word(0) + word(0);
    h.write_file("prev.dat", bytes);
    program_run.command_line_switch = 1;  // the fonts taken without the question
    load_state();
    EXPECT_EQ(font_path(FAMILY_KELM), kelm);
    EXPECT_EQ(downloaded_font_file(0), "/fonts/a.dlf");
    EXPECT_EQ(state_file_bytes(), bytes);
}

// Any block that is not whole and sound is passed over: the fields stand.
TEST_F(paths_fixture, OnlyASoundBlockIsTaken) {
    const std::string kelm = folder(100), pcl = folder(70, 'p');
    const std::string cut_kelm = kelm.substr(0, 59), cut_pcl = pcl.substr(0, 59);
    struct {
        const char* what;
        std::string fields_kelm;  // what the KELM field holds
        std::string after;
        std::string kelm, pcl;  // the folders then
        // clang-format off
    } cases[] = {
        {"whole", cut_kelm, "FP" + text(kelm) + word(0) + text(pcl), kelm, pcl},
        {"no block", cut_kelm, "", cut_kelm, cut_pcl},
        {"another tag", cut_kelm, "FX" + text(kelm) + word(0) + text(pcl), cut_kelm, cut_pcl},
        {"cut in the last folder", cut_kelm, "FP" + text(kelm) + word(0) + text(pcl).substr(0, 20), cut_kelm,
         cut_pcl},
        {"cut before the last length", cut_kelm, "FP" + text(kelm) + word(0), cut_kelm, cut_pcl},
        {"a length the field would hold", cut_kelm, "FP" + text(kelm.substr(0, 59)) + word(0) + text(pcl),
         cut_kelm, cut_pcl},
        {"a length over the longest folder", cut_kelm,
         "FP" + word(FONT_PATH_MAX + 1) + std::string(FONT_PATH_MAX + 1, 'k') + word(0) + text(pcl), cut_kelm,
         cut_pcl},
        {"a blank in a folder", cut_kelm, "FP" + text(kelm + " x") + word(0) + text(pcl), cut_kelm, cut_pcl},
        // Each folder must go with its own field.
        {"a folder another field begins", cut_kelm, "FP" + text(pcl) + word(0) + text(pcl), cut_kelm, pcl},
        {"a field that is not cut", "/fonts", "FP" + text(kelm) + word(0) + text(pcl), "/fonts", pcl},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_all_state();
        h.write_file("prev.dat", prev(c.fields_kelm, pcl, c.after));
        load_state();
        EXPECT_EQ(font_path(FAMILY_KELM), c.kelm);
        EXPECT_EQ(font_path(FAMILY_PCL), c.pcl);
        EXPECT_EQ(font_path(FAMILY_TYPE1), "");
    }
}
