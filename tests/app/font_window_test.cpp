#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fonts/font_list.h"
#include "platform/keys.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "fonts/font_files.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "support/menu_rows.h"

namespace {

struct font_window_fixture : ::testing::Test {
    harness h;
    void SetUp() override {
        std::filesystem::create_directories(h.dir / "kfonts");
        std::filesystem::create_directories(h.dir / "other");
        h.write_file("kfonts/a.dlf", font_files::kelm_font({}));
        h.write_file("kfonts/b.dlf", font_files::kelm_font({}));
        h.write_file("kfonts/notes.txt", "not a font");
        h.write_file("other/c.dlf", font_files::kelm_font({}));
        // KELM menu, "Download Fonts".
        h.io.press(KEY_ENTER).press(row_key(W_KELM_MENU, "Download Fonts"));
    }
};

}  // namespace

TEST_F(font_window_fixture, FirstOpenAsksForThePathAndTrimsSeparators) {
    h.io.type("kfonts//").press(KEY_ENTER);
    h.run();
    EXPECT_EQ(window_flow.current_window, W_KELM_DOWNLOAD);
    EXPECT_EQ(font_path(FAMILY_KELM), "kfonts");
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].item_count, 2);
    EXPECT_EQ(screen_text(34, 25, 17), "Font Path: kfonts");
}

TEST_F(font_window_fixture, EmptyPathEndsTheWindow) {
    h.io.press(KEY_ENTER);
    h.run();
    EXPECT_EQ(window_flow.current_window, W_KELM_MENU);
    EXPECT_FALSE(font_path_known(FAMILY_KELM));
}

TEST_F(font_window_fixture, F5ChangesThePathAndEscapeInItChangesNothing) {
    h.io.type("kfonts").press(KEY_ENTER);
    h.io.press(KEY_F5).press(KEY_ESC);
    h.run();
    EXPECT_EQ(font_path(FAMILY_KELM), "kfonts");
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].item_count, 2);
    h.io.press(KEY_F5).type("other/").press(KEY_ENTER);
    h.resume();
    EXPECT_EQ(font_path(FAMILY_KELM), "other");
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].item_count, 1);
    EXPECT_EQ(window_flow.current_window, W_KELM_DOWNLOAD);
}

TEST_F(font_window_fixture, F6RereadsAndEscapeClearsTheIds) {
    h.io.type("kfonts").press(KEY_ENTER);
    h.io.press(KEY_SPACE);  // gives the first font an ID
    h.run();
    EXPECT_NE(font_entry_at(FAMILY_KELM, 0).id, 0);
    h.write_file("kfonts/c.dlf", font_files::kelm_font({}));
    h.io.press(KEY_F6);
    h.resume();
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].item_count, 3);
    h.io.press(KEY_ESC);
    h.resume();
    EXPECT_EQ(window_flow.current_window, W_KELM_MENU);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(font_entry_at(FAMILY_KELM, i).id, 0);
    EXPECT_EQ(screen_text(52, 25, 13), "Printer Port:");
}

// The folder prompts take a name longer than their fields, which scroll,
// and the folder is kept whole.
TEST_F(font_window_fixture, LongFoldersTakenWhole) {
    const std::string deep = "kfonts/" + std::string(120, 'd');
    std::filesystem::create_directories(h.dir / deep);
    h.write_file(deep + "/a.dlf", font_files::kelm_font({}));
    h.io.type(deep.substr(0, 100)).press(KEY_ENTER);
    h.run();
    EXPECT_EQ(font_path(FAMILY_KELM), deep.substr(0, 100));
    // The note that the folder holds no font shows the folder's end.
    EXPECT_EQ(screen_text(5, 10, 70), "..." + std::string(67, 'd'));
    h.io.press(KEY_F5).type(deep + "/").press(KEY_ENTER);
    h.resume();
    EXPECT_EQ(font_path(FAMILY_KELM), deep);
    EXPECT_EQ(window_table[W_KELM_DOWNLOAD].item_count, 1);
}

TEST_F(font_window_fixture, PrintAFileTakesALongName) {
    const std::string name = "other/" + std::string(150, 'n') + ".txt";
    h.write_file(name, std::string("a page\f", 7));
    h.use_output_file();
    h.io.keys.clear();
    h.io.press(KEY_ENTER).press(row_key(W_KELM_MENU, "Print a File")).type(name).press(KEY_ENTER);
    h.run();
    EXPECT_EQ(h.port_bytes(), std::string("a page\f", 7));
}
