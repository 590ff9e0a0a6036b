#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "fonts/downloaded_fonts.h"
#include "app/port_choice.h"
#include "fonts/font_download.h"
#include "fonts/font_list.h"
#include "fonts/font_scan.h"
#include "fonts/font_files.h"
#include "platform/keys.h"
#include "platform/throttled_present.h"
#include "printer/port.h"
#include "ui/window_table.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

using namespace font_files;

std::string kelm_command(int id) { return {'\x1B', '=', '\x03', '\x00', '1', '\x08', static_cast<char>(id)}; }

// A font folder of the family, its list read, and the port an output file.
struct download_fixture : ::testing::Test {
    harness h;
    std::map<std::string, std::string> files;

    void add(const std::string& name, const std::string& bytes) { files[name] = bytes; }

    void scan(font_family family) {
        std::filesystem::create_directories(h.dir / "fonts");
        for (auto& [name, bytes] : files) h.write_file("fonts/" + name, bytes);
        set_font_path(family, "fonts");
        scan_font_directory(font_list_window(family));
        h.use_output_file();
        open_printer_port(1);
    }
    int index_of(font_family family, const std::string& name) {
        for (int i = 0; i < font_count(family); ++i)
            if (font_entry_at(family, i).file_name == name) return i;
        ADD_FAILURE() << name << " not listed";
        return 0;
    }
    void give_id(font_family family, const std::string& name, int id) {
        font_entry_at(family, index_of(family, name)).id = static_cast<uint16_t>(id);
    }
    std::string line(int i) const { return downloaded_fonts.lines[i].text; }
};

kelm named_kelm(const std::string& name, uint16_t number) {
    kelm k;
    k.name = name;
    k.font_number = number;
    return k;
}

}  // namespace

TEST(FontIdCommand, BytesOfEachForm) {
    harness h;
    struct {
        window_id menu;
        int id;
        std::string bytes;
    } cases[] = {
        {W_KELM_MENU, 3, kelm_command(3)},
        {W_KELM_MENU, 99, kelm_command(99)},
        {W_KELM_MENU, 300, {'\x1B', '=', '\x04', '\x00', '1', '\x0E', '\x01', '\x2C'}},
        {W_HP_MENU, 5, std::string("\x1B*c5D\0\0\0\0", 9)},
        {W_HP_MENU, 32767, "\x1B*c32767D"},
    };
    for (auto& c : cases) EXPECT_EQ(font_id_command(c.menu, c.id), c.bytes) << c.id;
}

TEST_F(download_fixture, KelmFontsGoOutInIdOrderAndAreRecorded) {
    add("a.dlf", kelm_font(named_kelm("Alpha", 1)));
    add("b.dlf", kelm_font(named_kelm("Bravo", 2)));
    kelm c = named_kelm("Charlie", 3);
    c.flags = 0x00;  // proportional: the point size is recorded
    c.point = 1250;
    add("c.dlf", kelm_font(c));
    scan(FAMILY_KELM);
    give_id(FAMILY_KELM, "a.dlf", 7);
    give_id(FAMILY_KELM, "b.dlf", 3);
    give_id(FAMILY_KELM, "c.dlf", 12);

    EXPECT_EQ(download_fonts(W_KELM_MENU), 0);
    EXPECT_EQ(h.port_bytes(),
              kelm_command(3) + files["b.dlf"] + kelm_command(7) + files["a.dlf"] + kelm_command(12) + files["c.dlf"]);
    ASSERT_EQ(downloaded_fonts.count, 3);
    const int ids[] = {3, 7, 12};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(downloaded_fonts.records[i].id, ids[i]);
    EXPECT_EQ(line(0), "     3 Bravo                     10.0 Pitch     ");
    EXPECT_EQ(line(2), "    12 Charlie                   12.5 Point     ");
    EXPECT_EQ(line(0).size(), 48u);
    const downloaded_font& r = downloaded_fonts.records[1];
    EXPECT_EQ(r.family, FAMILY_KELM);
    EXPECT_EQ(r.font_number, 1);
    EXPECT_EQ(r.code_page, 437);
    EXPECT_EQ(r.size_value, 7200u);
    EXPECT_EQ(r.spacing, 0x01);
    for (int w : {30, 31}) {
        EXPECT_EQ(window_table[w].item_count, 3);
        EXPECT_EQ(window_table[w].list_text, downloaded_fonts.lines[0].text);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(font_entry_at(FAMILY_KELM, i).id, 0);
    // The box of the last font is still up, with the start of its list line
    // (the IDs above were given without the ID column).
    EXPECT_EQ(screen_text(7, 7, 12), "Downloading:");
    EXPECT_EQ(screen_text(7, 8, 36), " _____ Charlie" + std::string(22, ' '));
    EXPECT_EQ(attr_at(7, 8), 0x71);
}

TEST_F(download_fixture, PclFontsCarryTheirIdBlockAndAreMadePermanent) {
    pcl g;
    g.name = "Gothic";
    add("gothic.sfp", pcl_font(g));
    pcl s;
    s.name = "Script";
    s.spacing = 1;
    add("script.sfp", pcl_font(s));
    scan(FAMILY_PCL);
    give_id(FAMILY_PCL, "gothic.sfp", 32767);
    give_id(FAMILY_PCL, "script.sfp", 5);

    EXPECT_EQ(download_fonts(W_HP_MENU), 0);
    EXPECT_EQ(h.port_bytes(), std::string("\x1B*c5D\0\0\0\0", 9) + files["script.sfp"] + "\x1B*c5F" + "\x1B*c32767D" +
                                  files["gothic.sfp"] + "\x1B*c5F");
    ASSERT_EQ(downloaded_fonts.count, 2);
    EXPECT_EQ(line(0), "     5           Script          12.0 Point    ");
    EXPECT_EQ(line(1), " 32767           Gothic          10.0 Pitch    ");
    EXPECT_EQ(downloaded_fonts.records[1].family, FAMILY_PCL);
    EXPECT_EQ(downloaded_fonts.records[1].code_page, 0x0115);
    EXPECT_EQ(downloaded_fonts.records[1].typeface, 4);
}

TEST_F(download_fixture, ASecondDownloadOfAnIdReplacesItsEntry) {
    add("a.dlf", kelm_font(named_kelm("Alpha", 1)));
    add("b.dlf", kelm_font(named_kelm("Bravo", 2)));
    scan(FAMILY_KELM);
    give_id(FAMILY_KELM, "a.dlf", 4);
    download_fonts(W_KELM_MENU);
    give_id(FAMILY_KELM, "b.dlf", 4);
    download_fonts(W_KELM_MENU);
    ASSERT_EQ(downloaded_fonts.count, 1);
    EXPECT_EQ(downloaded_fonts.records[0].font_number, 2);
    EXPECT_EQ(line(0).substr(0, 12), "     4 Bravo");
}

TEST_F(download_fixture, AFontThatCannotBeOpenedStopsTheDownload) {
    for (const char* n : {"a.dlf", "b.dlf", "c.dlf"}) add(n, kelm_font(named_kelm(n, 1)));
    scan(FAMILY_KELM);
    give_id(FAMILY_KELM, "a.dlf", 1);
    give_id(FAMILY_KELM, "b.dlf", 2);
    give_id(FAMILY_KELM, "c.dlf", 3);
    std::filesystem::remove(h.dir / "fonts" / "b.dlf");
    EXPECT_EQ(download_fonts(W_KELM_MENU), 0);
    EXPECT_EQ(h.port_bytes(), kelm_command(1) + files["a.dlf"]);
    ASSERT_EQ(downloaded_fonts.count, 1);
    EXPECT_EQ(downloaded_fonts.records[0].id, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(font_entry_at(FAMILY_KELM, i).id, 0);
}

TEST_F(download_fixture, EscStopsTheDownloadAtTheNextBlock) {
    kelm k;
    k.length = 5000;
    std::string font = kelm_font(k);
    font.resize(5000, 'x');
    add("big.dlf", font);
    add("next.dlf", kelm_font(named_kelm("Next", 2)));
    scan(FAMILY_KELM);
    give_id(FAMILY_KELM, "big.dlf", 1);
    give_id(FAMILY_KELM, "next.dlf", 2);
    h.io.stop_at = 1;  // Esc during the first block
    EXPECT_EQ(download_fonts(W_KELM_MENU), 0);
    // What was sent stays sent; the cut font is not recorded and the next
    // one is not sent.
    EXPECT_EQ(h.port_bytes(), kelm_command(1) + font.substr(0, FONT_DATA_BLOCK));
    EXPECT_EQ(downloaded_fonts.count, 0);
    EXPECT_EQ(h.io.bells, 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(font_entry_at(FAMILY_KELM, i).id, 0);
}

TEST_F(download_fixture, NothingChosenIsError110AndAnEmptyListNothing) {
    add("a.dlf", kelm_font({}));
    scan(FAMILY_KELM);
    h.io.press(KEY_ENTER);  // dismisses the box
    EXPECT_EQ(download_fonts(W_KELM_MENU), ERR_CHOOSE_DOWNLOAD);
    EXPECT_EQ(h.io.bells, 1);
    EXPECT_EQ(h.port_bytes(), "");
    EXPECT_EQ(download_fonts(W_HP_MENU), 0);  // the PCL list is empty
    EXPECT_EQ(h.io.bells, 1);
}

TEST_F(download_fixture, BlocksOf2048AndThePercentOfTheLastFullBlock) {
    kelm k;
    k.length = 5000;
    std::string font = kelm_font(k);
    font.resize(5000, 'x');
    add("big.dlf", font);
    scan(FAMILY_KELM);
    give_id(FAMILY_KELM, "big.dlf", 1);
    download_fonts(W_KELM_MENU);
    EXPECT_EQ(h.port_bytes(), kelm_command(1) + font);
    // 4096 of 5000 bytes.
    EXPECT_EQ(screen_text(60, 9, 13), " 81% complete");
}

TEST_F(download_fixture, PercentOfALargeFileDoesNotWrap) {
    add("a.dlf", kelm_font({}));
    scan(FAMILY_KELM);
    // 50,000,000 bytes: 99 percent after the last full block; a 32-bit
    // product would wrap and show 14.
    std::filesystem::resize_file(h.dir / "fonts" / "a.dlf", 50'000'000);
    output_port.port_index = PORT_OTHER;
    output_port.port_name = "/dev/null";
    open_printer_port(1);
    give_id(FAMILY_KELM, "a.dlf", 1);
    download_fonts(W_KELM_MENU);
    EXPECT_EQ(screen_text(60, 9, 3), " 99");
    EXPECT_EQ(downloaded_fonts.count, 1);
}

TEST(DownloadedTable, GrowsByTwentyWhileTheMemoryAllows) {
    harness h;
    downloaded_font f;
    // Growing to 40 slots needs more than 40 x 76 + 5120 = 8160 bytes free.
    h.io.memory = 8160;
    for (int id = 1; id <= 20; ++id) {
        f.id = static_cast<uint16_t>(id);
        ASSERT_EQ(add_downloaded_font(f, "line"), 0);
    }
    EXPECT_EQ(downloaded_fonts.capacity, 20);
    f.id = 21;
    EXPECT_EQ(add_downloaded_font(f, "line"), 1);
    EXPECT_EQ(downloaded_fonts.count, 20);
    h.io.memory = 8161;
    EXPECT_EQ(add_downloaded_font(f, "line"), 0);
    EXPECT_EQ(downloaded_fonts.capacity, 40);
    EXPECT_EQ(downloaded_fonts.count, 21);
    EXPECT_EQ(window_table[W_SELECT_DOWNLOADED].item_count, 21);
    EXPECT_EQ(window_table[W_DELETE_DOWNLOADED].list_text, downloaded_fonts.lines[0].text);
}

TEST(DownloadedTable, KeepsIdOrderAndTheLineInItsSlot) {
    harness h;
    downloaded_font f;
    for (int id : {9, 2, 5, 2}) {
        f.id = static_cast<uint16_t>(id);
        f.font_number = static_cast<uint16_t>(id * 10);
        add_downloaded_font(f, std::string(60, static_cast<char>('a' + id)).c_str());
    }
    ASSERT_EQ(downloaded_fonts.count, 3);
    EXPECT_EQ(downloaded_fonts.records[0].id, 2);
    EXPECT_EQ(downloaded_fonts.records[1].id, 5);
    EXPECT_EQ(downloaded_fonts.records[2].id, 9);
    // A long line is cut to the slot's 48 characters.
    EXPECT_EQ(std::string(downloaded_fonts.lines[0].text), std::string(48, 'c'));
}

TEST(DownloadedTable, RecordBytes) {
    downloaded_font f;
    f.family = FAMILY_PCL;
    f.marked = 1;
    f.id = 0x1234;
    f.font_number = 0x0102;
    f.code_page = 0x0115;
    f.size_value = 0x0A0B0C0D;
    f.spacing = 7;
    f.orientation = 1;
    f.pitch = 10.0f;
    f.point_size = 12.0f;
    f.style = 2;
    f.weight = -3;
    f.typeface = 4;
    uint8_t b[DOWNLOADED_FONT_BYTES];
    encode_downloaded_font(f, b);
    const uint8_t want[DOWNLOADED_FONT_BYTES] = {3, 1, 0x34, 0x12, 0x02, 0x01, 0x15, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 7,
                                                 1, 0, 0,    0x20, 0x41, 0,    0,    0x40, 0x41, 2,    0xFD, 4};
    EXPECT_EQ(std::string(b, b + sizeof b), std::string(want, want + sizeof want));
    downloaded_font back;
    decode_downloaded_font(b, back);
    EXPECT_EQ(back.id, f.id);
    EXPECT_EQ(back.size_value, f.size_value);
    EXPECT_EQ(back.pitch, 10.0f);
    EXPECT_EQ(back.weight, -3);
}

TEST_F(download_fixture, TheBoxIsShownAtAHumanRateAndAtTheEnd) {
    add("a.dlf", kelm_font({}));
    add("b.dlf", kelm_font({}));
    scan(FAMILY_KELM);
    std::filesystem::resize_file(h.dir / "fonts" / "b.dlf", 5'000'000);
    // Each reading of the clock takes `step` milliseconds.
    for (uint64_t step : {0, 1, 60}) {
        SCOPED_TRACE(step);
        give_id(FAMILY_KELM, "a.dlf", 1);
        give_id(FAMILY_KELM, "b.dlf", 2);
        h.io.presents = 0;
        h.io.clock += 1000;
        h.io.clock_step = step;
        const uint64_t start = h.io.clock;
        download_fonts(W_KELM_MENU);
        const uint64_t elapsed = h.io.clock - start;
        EXPECT_GE(h.io.presents, 2);  // the first box and the end
        if (step < PRESENT_INTERVAL_MS) {
            EXPECT_LE(h.io.presents, static_cast<int>(elapsed / PRESENT_INTERVAL_MS) + 2);
        }
        // What was shown last is the box as it ended: the second font at 99.
        for (int col = 60; col < 73; ++col)
            EXPECT_EQ(h.io.shown.cells[8][col - 1], cell_screen.cells[8][col - 1]) << col;
        EXPECT_EQ(screen_text(60, 9, 3), " 99");
    }
}
