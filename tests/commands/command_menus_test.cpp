#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/core_state.h"
#include "commands/command_menus.h"
#include "commands/emulation_mode.h"
#include "commands/switch_sequences.h"
#include "platform/keys.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "ui/window_table.h"

namespace {

struct menus_fixture : ::testing::Test {
    harness h;
    void build(const char* file = "default.cds") {
        program_files.dir = h.dir.string() + "/";
        build_command_menus(file);
    }
};

std::string padded(const std::string& s) { return s + std::string(COMMAND_LABEL_WIDTH - s.size(), ' '); }

std::string sent_bytes(const command_entry& e) {
    return e.bytes ? std::string(reinterpret_cast<const char*>(e.bytes), static_cast<size_t>(e.count)) : "";
}

struct row {
    const char* label;
    uint16_t kind;
    int sequence;       // 1-4: the row sends that switch sequence
    std::string bytes;  // otherwise these bytes
};

const std::vector<row> switch_rows = {
    {"Switch to ORV KELM mode", 0x0009, 1, ""},
    {"Switch to HP mode", 0x000A, 2, ""},
    {"Switch to Plotter mode", 0x000B, 3, ""},
    {"Switch to PostScript mode", 0x000C, 4, ""},
};

std::vector<row> with_switch_rows(std::vector<row> rest) {
    std::vector<row> all = switch_rows;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// Rows as the printer and the screen must get them, found by their labels.
std::vector<row> expected_rows(window_id menu) {
    switch (menu) {
        case W_KELM_MENU:
            return with_switch_rows({{"Reset Printer", 0x0009, 1, ""},
                                     {"Form Feed", 0x0001, 0, "\x0C"},
                                     {"Set Number of Copies", 0x8E01, 0, ""},
                                     {"Set Lines Per Inch", 0x8F01, 0, ""},
                                     {"Set Lines Per Page", 0x8801, 0, ""},
                                     {"Set Left and Top Margins", 0xA201, 0, ""},
                                     {"Set Paper Source and Size", 0x8901, 0, ""},
                                     {"Print a File", 0xE001, 0, ""},
                                     {"Download Fonts", 0x9C01, 0, ""},
                                     {"Select a Font", 0x8A01, 0, ""},
                                     {"Delete Downloaded Fonts", 0x9F01, 0, ""}});
        case W_HP_MENU:
            return with_switch_rows({{"Reset Printer", 0x000A, 2, ""},
                                     {"Form Feed", 0x0002, 0, "\x0C"},
                                     {"Set Number of Copies", 0x8E02, 0, ""},
                                     {"Set Lines Per Inch", 0x8F02, 0, ""},
                                     {"Set Lines Per Page", 0x8802, 0, ""},
                                     {"Set Left and Top Margins", 0xA202, 0, ""},
                                     {"Set Paper Source and Size", 0x8902, 0, ""},
                                     {"Print a File", 0xE002, 0, ""},
                                     {"Download Fonts", 0x9902, 0, ""},
                                     {"Select a Font", 0x8A02, 0, ""},
                                     {"Delete Downloaded Fonts", 0x9F02, 0, ""}});
        case W_PLOTTER_MENU:
            return with_switch_rows({{"Reset Printer", 0x000B, 3, ""},
                                     {"Initialize", 0x0003, 0, "IN;"},
                                     {"Form Feed", 0x0003, 0, "PG;"},
                                     {"Set Pen Thickness", 0x9A03, 0, ""},
                                     {"Print a File", 0xE003, 0, ""}});
        default:
            return with_switch_rows({{"Form Feed", 0x0004, 0, std::string("showpage\x04", 9)},
                                     {"Specify Fonts for Idle-Time Scan Conversion", 0x9804, 0, ""},
                                     {"Set Defaults", 0x9704, 0, ""},
                                     {"Print a PostScript File", 0xE004, 0, ""},
                                     {"Download Adobe Type 1 Fonts", 0x9B04, 0, ""}});
    }
}

}  // namespace

// Every built-in row is in its menu's window as the table has it; the
// rows the printer relies on send what they must.
TEST_F(menus_fixture, BuiltInRowsWithoutACommandFile) {
    build();  // no default.cds in the folder
    for (const mode_traits& mode : mode_table) {
        const window_id menu = mode.menu;
        SCOPED_TRACE(menu);
        const command_menu& m = command_menus[menu];
        const int builtin = menu_builtin_count(menu);
        EXPECT_EQ(m.item_count, builtin);
        EXPECT_EQ(m.custom_count, 0);
        EXPECT_EQ(window_table[menu].item_count, builtin);
        EXPECT_EQ(window_table[menu].list_text, m.labels.data());
        for (int i = 0; i < builtin; ++i) {
            SCOPED_TRACE(menu_builtin_label(menu, i));
            const command_entry& e = menu_entry(menu, i);
            EXPECT_EQ(std::string(menu_label(menu, i)), padded(menu_builtin_label(menu, i)));
            EXPECT_EQ(list_item(window_table[menu], i), menu_label(menu, i));
            EXPECT_EQ(e.kind & KIND_FROM_FILE, 0);
            if (e.kind & KIND_MODE_SWITCH) {
                EXPECT_EQ(e.count, SWITCH_SEQUENCE_LENGTH);
                EXPECT_EQ(e.bytes, mode_switch_sequences[kind_mode(e.kind)]);
            } else {
                // A mode's own rows: they check the printer is in that mode.
                EXPECT_EQ(kind_mode(e.kind), mode.mode);
                EXPECT_EQ(e.count > 0, kind_class(e.kind) == KIND_SEND_BYTES);
                EXPECT_EQ(e.bytes != nullptr, e.count > 0);
            }
        }
        for (const row& r : expected_rows(menu)) {
            SCOPED_TRACE(r.label);
            const command_entry& e = menu_entry(menu, builtin_row(menu, r.label));
            EXPECT_EQ(e.kind, r.kind);
            if (r.sequence) EXPECT_EQ(e.bytes, mode_switch_sequences[r.sequence]);
            else EXPECT_EQ(sent_bytes(e), r.bytes);
        }
    }
}

TEST_F(menus_fixture, KindFieldsDecode) {
    build();
    // HP "Set Number of Copies": opens window 14, belongs to HP.
    const command_entry& copies = menu_entry(W_HP_MENU, builtin_row(W_HP_MENU, "Set Number of Copies"));
    EXPECT_EQ(kind_class(copies.kind), KIND_OPEN_WINDOW);
    EXPECT_EQ(kind_target(copies.kind), 14);
    EXPECT_EQ(kind_mode(copies.kind), 2);
    // Every "Print a File" row prompts in window 32.
    const command_entry& print = menu_entry(W_PLOTTER_MENU, builtin_row(W_PLOTTER_MENU, "Print a File"));
    EXPECT_EQ(kind_class(print.kind), KIND_PROMPT_FILE);
    EXPECT_EQ(kind_target(print.kind), 32);
    // A switch row is a send-bytes row with the switch bit.
    const command_entry& ps = menu_entry(W_KELM_MENU, builtin_row(W_KELM_MENU, "Switch to PostScript mode"));
    EXPECT_EQ(kind_class(ps.kind), KIND_SEND_BYTES);
    EXPECT_TRUE(ps.kind & KIND_MODE_SWITCH);
    EXPECT_EQ(kind_mode(ps.kind), 4);
}

TEST_F(menus_fixture, LookupOutsideAMenuIsAnEmptyRow) {
    build();
    for (auto [menu, r] : {std::pair{W_MAIN, 0},
                           {W_PORT_MENU, 0},
                           {W_HP_MENU, -1},
                           {W_HP_MENU, menu_builtin_count(W_HP_MENU)},
                           {W_PS_MENU, menu_builtin_count(W_PS_MENU)}}) {
        const command_entry& e = menu_entry(menu, r);
        EXPECT_EQ(e.count, 0);
        EXPECT_EQ(e.bytes, nullptr);
        EXPECT_EQ(e.kind, 0);
        EXPECT_STREQ(menu_label(menu, r), "");
    }
}

TEST_F(menus_fixture, TooLittleMemoryForAMenuEndsTheProgram) {
    h.io.memory = 100;
    h.io.press(KEY_ENTER);
    EXPECT_THROW(build(), program_ended);
    EXPECT_EQ(window_table[W_KELM_MENU].list_text, nullptr);
}

TEST_F(menus_fixture, ResetEmptiesTheMenusAndTheirWindows) {
    h.write_file("default.cds", "HP X;1\n");
    build();
    EXPECT_EQ(command_menus[W_HP_MENU].item_count, menu_builtin_count(W_HP_MENU) + 1);
    reset_command_menus();
    for (window_id menu : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU}) {
        EXPECT_EQ(command_menus[menu].item_count, 0);
        EXPECT_EQ(window_table[menu].item_count, 0);
        EXPECT_EQ(window_table[menu].list_text, nullptr);
    }
    EXPECT_TRUE(command_file_memory.buffers.empty());
}

TEST(CommandMenusRun, FileRowsAreDrawnBehindTheBuiltInRows) {
    harness h;
    h.write_file("default.cds", "HP Two copies;27,38,108,50,88\n");
    h.io.press(KEY_DOWN).press(KEY_ENTER);
    h.run();
    // HP menu: rows from screen row 4, text from column 17.
    const int last = menu_builtin_count(W_HP_MENU) - 1;
    EXPECT_EQ(screen_text(17, 4, 48), padded(menu_builtin_label(W_HP_MENU, 0)));
    EXPECT_EQ(screen_text(17, 4 + last, 48), padded(menu_builtin_label(W_HP_MENU, last)));
    EXPECT_EQ(screen_text(17, 5 + last, 48), padded("Two copies"));
}
