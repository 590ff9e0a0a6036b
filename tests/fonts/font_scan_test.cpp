#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "fonts/font_list.h"
#include "platform/dir_search.h"
#include "platform/keys.h"
#include "ui/draw.h"
#include "ui/window_loop.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "fonts/font_files.h"

namespace fs = std::filesystem;
using namespace font_files;

namespace {

struct scan_fixture : ::testing::Test {
    harness h;
    fs::path fonts = h.dir / "fonts";
    scan_fixture() { fs::create_directories(fonts); }
    void add(const std::string& name, const std::string& bytes) {
        std::ofstream(fonts / name, std::ios::binary) << bytes;
    }
    void add_many(int n, const std::string& bytes) {
        for (int i = 0; i < n; ++i) add("f" + std::to_string(i) + ".dlf", bytes);
    }
    std::vector<std::string> listed(font_family family) {
        std::vector<std::string> v;
        for (int i = 0; i < font_count(family); ++i) v.push_back(font_entry_at(family, i).file_name);
        return v;
    }
    // The names the directory search gives, in its order, that pass `keep`.
    std::vector<std::string> in_directory_order(const std::string& pattern, const std::vector<std::string>& keep) {
        std::vector<std::string> v;
        dir_search s;
        std::string name;
        for (bool ok = dir_find_first((fonts / pattern).string(), s, name); ok; ok = dir_find_next(s, name))
            for (const std::string& k : keep)
                if (k == name) v.push_back(name);
        return v;
    }
};

}  // namespace

TEST_F(scan_fixture, KelmListHoldsOnlyFontsInDirectoryOrder) {
    const std::string long_name = "a-kelm-font-file-name-well-beyond-fourteen-characters.dlf";
    add("one.dlf", kelm_font({}));
    add("TWO.DLF", kelm_font({.count = 33, .name = "Helvetica"}));
    add("broken.dlf", "not a font at all");
    add("empty.dlf", "");
    add("other.fnt", kelm_font({}));
    add(long_name, kelm_font({.name = "Long"}));
    fs::create_directories(fonts / "folder.dlf");
    set_font_path(FAMILY_KELM, (fonts.string() + "/").c_str());
    window_table[W_KELM_DOWNLOAD].current = 4;
    window_table[W_KELM_DOWNLOAD].first_visible = 9;

    EXPECT_EQ(scan_font_directory(W_KELM_DOWNLOAD), 0);

    EXPECT_EQ(listed(FAMILY_KELM), in_directory_order("*.dlf", {"one.dlf", "TWO.DLF", long_name}));
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].item_count, 3);
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].current, 1);
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].first_visible, 0);
    EXPECT_EQ(font_lists.slots[FAMILY_KELM].font_list_read, 1);
    for (int i = 0; i < 3; ++i) {
        const font_entry& e = font_entry_at(FAMILY_KELM, i);
        std::string typeface = std::string(font_line_at(FAMILY_KELM, i).text).substr(7, 9);
        std::string want = e.file_name == "one.dlf"   ? "Courier  "
                           : e.file_name == "TWO.DLF" ? "Helvetica"
                                                      : "Long     ";
        EXPECT_EQ(typeface, want) << e.file_name;
        EXPECT_EQ(e.id, 0);
        EXPECT_EQ(e.code_page, 437);
    }
}

TEST_F(scan_fixture, EmptyMissingAndRefusedDirectories) {
    // A folder that does not exist: an empty list, and the next display
    // tries again.
    set_font_path(FAMILY_PCL, (fonts / "missing").string().c_str());
    EXPECT_EQ(scan_font_directory(W_PCL_DOWNLOAD), 0);
    EXPECT_EQ(window_table[W_PCL_DOWNLOAD].item_count, 0);
    EXPECT_EQ(font_lists.slots[FAMILY_PCL].font_list_read, 0);

    // Only files that are not fonts: all opened, all dropped, the list read.
    add("readme.txt", "hello");
    add("kelm.dlf", kelm_font({}));
    add("pcl-text.sfp", "\x1B)s64");
    set_font_path(FAMILY_TYPE1, fonts.string().c_str());
    EXPECT_EQ(scan_font_directory(W_TYPE1_DOWNLOAD), 0);
    EXPECT_EQ(window_table[W_TYPE1_DOWNLOAD].item_count, 0);
    EXPECT_EQ(font_lists.slots[FAMILY_TYPE1].font_list_read, 1);
    set_font_path(FAMILY_PCL, fonts.string().c_str());
    EXPECT_EQ(scan_font_directory(W_PCL_DOWNLOAD), 0);
    EXPECT_EQ(window_table[W_PCL_DOWNLOAD].item_count, 0);

    EXPECT_EQ(scan_font_directory(W_MAIN), 1);  // the family without fonts
}

TEST_F(scan_fixture, NineHundredFilesListEightHundredNinetySixAndWarnOnce) {
    add_many(900, kelm_font({}));
    set_font_path(FAMILY_KELM, fonts.string().c_str());
    h.io.press(KEY_ENTER);  // for the one warning box
    EXPECT_EQ(scan_font_directory(W_KELM_DOWNLOAD), 0);
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].item_count, MAX_FONT_ENTRIES);
    EXPECT_TRUE(h.io.keys.empty());
    EXPECT_NE(screen_dump().find("There is not enough system memory to search all"), std::string::npos);
}

TEST(font_scan, ShortMemoryStepsDownByFive) {
    const uint64_t per_entry = FONT_ENTRY_BYTES + FONT_LINE_BYTES;
    struct {
        int files;
        uint64_t memory;
        int listed;  // -1: the scan fails
        bool warned;
        // clang-format off
    } cases[] = {
        {20, 20 * per_entry, 20, false},
        {20, 20 * per_entry - 1, 15, true},
        {20, 20 * FONT_ENTRY_BYTES + 15 * FONT_LINE_BYTES, 15, true},  // 20 entries fit, their lines not
        {100, 10 * per_entry, 10, true},         // 100, 95, ... 15, then the last try at 10
        {100, 10 * per_entry - 1, -1, true},
        {7, 7 * per_entry - 1, -1, true},  // one try only
        {900, 886 * per_entry, 886, true},  // 896, 891, 886
        {900, 886 * per_entry - 1, 881, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        harness fresh;
        fresh.io.memory = c.memory;
        fs::path dir = fresh.dir / "fonts";
        fs::create_directories(dir);
        std::string font = kelm_font({});
        for (int i = 0; i < c.files; ++i) std::ofstream(dir / ("f" + std::to_string(i) + ".dlf")) << font;
        set_font_path(FAMILY_KELM, dir.string().c_str());
        fresh.io.press(KEY_ENTER);
        int status = scan_font_directory(W_KELM_DOWNLOAD);
        EXPECT_EQ(status, c.listed < 0 ? 1 : 0) << c.files << " " << c.memory;
        EXPECT_EQ(window_table[W_KELM_DOWNLOAD].item_count, c.listed < 0 ? 0 : c.listed) << c.files << " " << c.memory;
        EXPECT_EQ(fresh.io.keys.empty(), c.warned) << c.files << " " << c.memory;
        EXPECT_EQ(font_lists.slots[FAMILY_KELM].font_list_read, c.listed < 0 ? 0 : 1);
    }
}

TEST_F(scan_fixture, RescanDiscardsIds) {
    add("a.dlf", kelm_font({}));
    set_font_path(FAMILY_KELM, fonts.string().c_str());
    ASSERT_EQ(scan_font_directory(W_KELM_DOWNLOAD), 0);
    window_flow.current_window = W_KELM_DOWNLOAD;
    int pending = 0;
    edit_font_id(W_KELM_DOWNLOAD, KEY_SPACE, pending);
    ASSERT_EQ(font_entry_at(FAMILY_KELM, 0).id, 1);
    ASSERT_EQ(scan_font_directory(W_KELM_DOWNLOAD), 0);
    EXPECT_EQ(font_entry_at(FAMILY_KELM, 0).id, 0);
    EXPECT_EQ(std::string(font_line_at(FAMILY_KELM, 0).text).substr(0, 7), " _____ ");
}

TEST(font_paths, TrailingSeparatorsAndLength) {
    harness h;
    // clang-format off
    struct { std::string given, stored; } cases[] = {
        {"fonts/", "fonts"}, {"C:\\FONTS\\", "C:\\FONTS"}, {"a/b//\\", "a/b"}, {"/", "/"}, {"\\", "\\"},
        {"plain", "plain"}, {std::string(59, 'p'), std::string(59, 'p')},
        // A longer path is kept whole; its field holds a cut copy.
        {std::string(70, 'p') + "/", std::string(70, 'p')}, {std::string(5000, 'p'), std::string(FONT_PATH_MAX, 'p')},
    };
    // clang-format on
    for (const auto& c : cases) {
        set_font_path(FAMILY_PCL, c.given.c_str());
        EXPECT_EQ(font_path(FAMILY_PCL), c.stored) << c.given;
        EXPECT_EQ(font_path_known(FAMILY_PCL), 1);
        EXPECT_EQ(std::string(font_path_field(FAMILY_PCL), FONT_PATH_FIELD),
                  (c.stored.substr(0, 59) + std::string(60, '\0')).substr(0, 60));
        EXPECT_EQ(long_font_path(FAMILY_PCL), c.stored.size() > 59 ? c.stored : "") << c.given;
    }
    // The whole path of a cut field is taken back only when it goes with it.
    const std::string whole = std::string(59, 'q') + "/rest";
    for (const std::string& offered :
         {std::string(59, 'q'), std::string(58, 'q') + "x/rest", std::string(FONT_PATH_MAX + 1, 'q')}) {
        set_font_path(FAMILY_PCL, whole.substr(0, 59));
        set_long_font_path(FAMILY_PCL, offered);
        EXPECT_EQ(font_path(FAMILY_PCL), whole.substr(0, 59)) << offered.size();
    }
    set_long_font_path(FAMILY_PCL, whole);
    EXPECT_EQ(font_path(FAMILY_PCL), whole);
    set_font_path(FAMILY_KELM, "/");
    EXPECT_EQ(font_file_path(FAMILY_KELM, "x.dlf"), "/x.dlf");
    set_font_path(FAMILY_KELM, "/usr/fonts");
    EXPECT_EQ(font_file_path(FAMILY_KELM, "x.dlf"), "/usr/fonts/x.dlf");

    // The field the state file reads and writes byte for byte; a whole
    // path that no longer goes with it is not used.
    set_font_path(FAMILY_TYPE1, std::string(80, 't'));
    char* field = font_path_field(FAMILY_TYPE1);
    std::memset(field, 0, FONT_PATH_FIELD);
    std::memcpy(field, "/opt/t1", 7);
    set_font_path_known(FAMILY_TYPE1, 1);
    EXPECT_EQ(font_path(FAMILY_TYPE1), "/opt/t1");
    EXPECT_EQ(long_font_path(FAMILY_TYPE1), "");
    EXPECT_EQ(font_path_known(FAMILY_TYPE1), 1);
    std::memset(field, 'z', FONT_PATH_FIELD);  // even without a terminator
    EXPECT_EQ(font_path(FAMILY_TYPE1), std::string(FONT_PATH_FIELD, 'z'));
}

TEST(font_paths, FamilyOfWindow) {
    struct {
        window_id window;
        font_family family;
    } cases[] = {
        {W_KELM_DOWNLOAD, FAMILY_KELM},     {W_TYPE1_DOWNLOAD, FAMILY_TYPE1},
        {W_PCL_DOWNLOAD, FAMILY_PCL},       {W_NONE, FAMILY_NONE},
        {W_HP_MENU, FAMILY_NONE},           {W_PEN, FAMILY_NONE},
        {W_DEFAULTS_QUESTION, FAMILY_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(family_of_window(c.window), c.family) << c.window;
}

// Drawing: the list area of window 28 starts at column 4, row 6; window 25's
// at row 7; every window is 74 wide from column 3.

TEST_F(scan_fixture, ListRowsAndScrolling) {
    add("a.dlf", kelm_font({.name = "Alpha"}));
    set_font_path(FAMILY_KELM, fonts.string().c_str());
    window_flow.current_window = W_KELM_DOWNLOAD;
    draw_font_list(W_KELM_DOWNLOAD, DRAW_FULL);  // reads the list on first display
    ASSERT_EQ(font_count(FAMILY_KELM), 1);
    EXPECT_EQ(screen_text(4, 6, 13), " _____ Alpha ");
    EXPECT_EQ(attr_at(4, 6), 0x30);
    EXPECT_EQ(screen_text(3 + 37 - 7 - 1, 3, 15), " Font Download ");

    // A shorter line drawn over a longer one leaves nothing of it.
    std::memcpy(font_line_at(FAMILY_KELM, 0).text, " short", 7);
    draw_font_list(W_KELM_DOWNLOAD, DRAW_ROWS);
    EXPECT_EQ(screen_text(4, 6, 72), " short" + std::string(66, ' '));
}

TEST_F(scan_fixture, ReadingBox) {
    put_text(1, 24, "an old help line", 0x1E);
    show_reading_box(W_PCL_DOWNLOAD);
    EXPECT_EQ(screen_text(1, 24, 16), std::string(16, ' '));
    // The box at column 3 + 15, row 7 + 5; its shadow under and right of it.
    std::string top = "╔";
    for (int i = 0; i < 45; ++i) top += "═";
    EXPECT_EQ(screen_text(18, 12, 47), top + "╗");
    EXPECT_EQ(screen_text(18, 13, 47), "║           Reading font data.                ║");
    EXPECT_EQ(screen_text(18, 14, 47), "║              Please wait.                   ║");
    EXPECT_EQ(attr_at(18, 13), 0x70);
    for (int c = 20; c < 66; ++c) EXPECT_EQ(char_at(c, 16), 0xDB) << c;
    EXPECT_EQ(char_at(66, 16), ' ');
    for (int r = 13; r <= 15; ++r) EXPECT_EQ(char_at(65, r), 0xDB) << r;
    EXPECT_EQ(char_at(65, 12), ' ');
    EXPECT_EQ(attr_at(65, 14), 0x00);
}

TEST_F(scan_fixture, PathTexts) {
    // Path unknown: the request, one row lower for HP PCL.
    show_font_path_text(W_PCL_DOWNLOAD);
    EXPECT_EQ(screen_text(40 - 23, 8, 46), "In order to download fonts to the printer, the");
    EXPECT_EQ(screen_text(40 - 27, 9, 55), "Utility must know the path where the fonts are located.");
    EXPECT_EQ(screen_text(40 - 12, 12, 25), "HP PCL fonts are located:");
    show_font_path_text(W_TYPE1_DOWNLOAD);
    EXPECT_EQ(screen_text(40 - 21, 11, 42), "Adobe Type 1 PostScript fonts are located:");
    show_font_path_text(W_KELM_DOWNLOAD);
    EXPECT_EQ(screen_text(40 - 13, 11, 27), "ORV KELM fonts are located:");

    // Path known, nothing found.
    set_font_path(FAMILY_PCL, "/no/such/folder");
    draw_font_list(W_PCL_DOWNLOAD, DRAW_FULL);
    EXPECT_EQ(screen_text(40 - 11, 10, 22), "The current font path,");
    EXPECT_EQ(screen_text(40 - 7, 11, 15), "/no/such/folder");
    EXPECT_EQ(attr_at(33, 11), 0x3F);
    EXPECT_EQ(screen_text(40 - 18, 12, 37), "contains no fonts, or does not exist.");
    EXPECT_EQ(screen_text(40 - 16, 14, 33), " Press ESC to leave the menu, or ");
    EXPECT_EQ(screen_text(40 - 16, 15, 33), "   F5 to change the font path.   ");
    EXPECT_EQ(attr_at(40 - 16, 15), 0x30);
}

TEST_F(scan_fixture, NoDownloadedFonts) {
    show_no_downloaded_fonts(W_SELECT_DOWNLOADED);
    const window_def& w = window_table[W_SELECT_DOWNLOADED];
    int mid = w.left + w.width / 2;
    EXPECT_EQ(screen_text(mid - 11, w.top + 5, 22), "There are currently no");
    EXPECT_EQ(screen_text(mid - 11, w.top + 6, 22), "  fonts downloaded.   ");
    EXPECT_EQ(screen_text(mid - 13, w.top + 8, 26), " Press Enter to continue. ");
}

// The whole way through the window loop: the path is asked for, the list
// read and drawn, IDs given with Space and typed digits.
TEST_F(scan_fixture, FirstOpenAsksForThePathAndGivesIds) {
    add("a.dlf", kelm_font({.name = "Alpha"}));
    add("b.dlf", kelm_font({.name = "Beta"}));
    window_flow.current_window = W_KELM_DOWNLOAD;
    open_current_window();
    EXPECT_EQ(screen_text(40 - 13, 11, 27), "ORV KELM fonts are located:");
    h.io.type(fonts.string() + "/").press(KEY_ENTER);
    h.io.press(KEY_SPACE).press(KEY_DOWN).type("7").press(KEY_UP);  // Up ends the field and moves
    h.io.press(KEY_ESC);
    run_window();

    EXPECT_EQ(window_flow.window_result.key, KEY_ESC);
    EXPECT_EQ(font_path(FAMILY_KELM), fonts.string());
    ASSERT_EQ(font_count(FAMILY_KELM), 2);
    EXPECT_EQ(font_entry_at(FAMILY_KELM, 0).id, 1);
    EXPECT_EQ(font_entry_at(FAMILY_KELM, 1).id, 7);
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].current, 1);
    EXPECT_EQ(screen_text(4, 6, 6), "     1");
    EXPECT_EQ(screen_text(4, 7, 6), "     7");
    EXPECT_EQ(attr_at(4, 6), 0x03);  // the bar is back on the first row
}
