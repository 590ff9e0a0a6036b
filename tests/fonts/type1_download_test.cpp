#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core_state.h"
#include "app/dispatcher.h"
#include "app/port_choice.h"
#include "commands/switch_sequences.h"
#include "fonts/font_list.h"
#include "fonts/font_scan.h"
#include "fonts/type1_download.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "ui/error_box.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "fonts/font_files.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

using font_files::hex_of;
using font_files::le32;

const std::string PROLOGUE = std::string(
                                 "%% BeginExitServer 0\n"
                                 "% Adobe PostScript Download\r\n\r\n"
                                 " serverdict begin   0   exitserver  \n"
                                 "%% EndExitServer\n") +
                             '\0';

std::string segment(int type, const std::string& data) {
    return std::string("\x80") + static_cast<char>(type) + le32(static_cast<uint32_t>(data.size())) + data;
}
const std::string END_SEGMENT = "\x80\x03";

std::string pattern(size_t n, int seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
    return s;
}

// What the printer must get for a well-formed file: the text segments as
// they are and the binary ones in hexadecimal, up to the end segment.
std::string expected_body(const std::string& file) {
    std::string body;
    size_t at = 0;
    while (at + 6 <= file.size() && file[at + 1] != 3) {
        uint32_t len = 0;
        for (int i = 0; i < 4; ++i) len |= static_cast<uint32_t>(static_cast<uint8_t>(file[at + 2 + i])) << (8 * i);
        std::string data = file.substr(at + 6, len);
        body += file[at + 1] == 2 ? hex_of(data) : data;
        at += 6 + len;
    }
    return body;
}

struct type1_fixture : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
        std::filesystem::create_directories(h.dir / "fonts");
    }
    std::string font_path_of(const std::string& name) const { return h.path("fonts/" + name); }
    void write_font(const std::string& name, const std::string& bytes) const { h.write_file("fonts/" + name, bytes); }
    // Lists the folder's fonts in window 27 as a scan does.
    void list_fonts() {
        set_font_path(FAMILY_TYPE1, h.path("fonts").c_str());
        ASSERT_EQ(scan_font_directory(W_TYPE1_DOWNLOAD), 0);
        window_flow.current_window = W_TYPE1_DOWNLOAD;
        open_current_window();
    }
    int index_of(const std::string& file_name) const {
        for (int i = 0; i < font_count(FAMILY_TYPE1); ++i)
            if (font_entry_at(FAMILY_TYPE1, i).file_name == file_name) return i;
        return -1;
    }
    void mark(const std::string& file_name) {
        int i = index_of(file_name);
        ASSERT_GE(i, 0) << file_name;
        font_entry_at(FAMILY_TYPE1, i).id = 1;
    }
};

// A platform whose printer comes back when the user presses 'r' in the box.
struct reconnecting_io : fake_platform {
    int read_key() override {
        int key = fake_platform::read_key();
        if (key == 'r') open_printer_port(1);
        return key;
    }
};

}  // namespace

TEST_F(type1_fixture, PrologueCarriesThePassword) {
    write_font("a.pfb", END_SEGMENT);
    EXPECT_EQ(download_type1_file(font_path_of("a.pfb")), 0);
    EXPECT_EQ(h.port_bytes(), PROLOGUE + "\x04");

    ASSERT_EQ(set_exitserver_password("ab12c"), 0);
    EXPECT_EQ(exitserver_prologue(), std::string("%% BeginExitServer ab12c\n"
                                                 "% Adobe PostScript Download\r\n\r\n"
                                                 " serverdict begin   ab12c   exitserver  \n"
                                                 "%% EndExitServer\n") +
                                         '\0');
}

TEST_F(type1_fixture, SegmentsAreFramedAndUnpacked) {
    const std::string text1 = pattern(1000, 1), binary = pattern(3000, 2), text2 = pattern(500, 3);
    const std::string big = pattern(70001, 4);
    const std::string all_bytes = pattern(256 * 7, 0);  // every byte value
    struct {
        const char* name;
        std::string file;
        std::string body;  // what follows the prologue, before 0x04
        int result;
    } cases[] = {
        {"text, binary, text, end", segment(1, text1) + segment(2, binary) + segment(1, text2) + END_SEGMENT,
         text1 + hex_of(binary) + text2, 0},
        {"binary over 65535 bytes", segment(2, big) + END_SEGMENT, hex_of(big), 0},
        {"every byte value", segment(2, all_bytes) + END_SEGMENT, hex_of(all_bytes), 0},
        {"empty text segment", segment(1, "") + segment(1, "x") + END_SEGMENT, "x", 0},
        {"no end segment", segment(1, text1), text1, 0},
        {"bytes after the end segment", segment(1, "a") + END_SEGMENT + segment(1, "b"), "a", 0},
        {"empty file", "", "", 0},
        {"bad marker", segment(1, "a") + "\x7F\x01" + le32(1) + "b", "a", 2},
        {"unknown type", segment(1, "a") + segment(4, "b"), "a", 2},
        {"type 0", segment(0, "b"), "", 2},
        {"short length", std::string("\x80\x01\x10\x00", 4), "", 2},
        {"lone marker byte", "\x80", "", 2},
        // The whole first block goes out; the short second read ends the font.
        {"short data", segment(2, pattern(2000, 5)).substr(0, 6 + 1500), hex_of(pattern(1024, 5)), 2},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(h.path("out.prn"));
        open_printer_port(1);
        write_font("f.pfb", c.file);
        EXPECT_EQ(download_type1_file(font_path_of("f.pfb")), c.result) << c.name;
        EXPECT_EQ(h.port_bytes(), PROLOGUE + c.body + "\x04") << c.name;
    }
    EXPECT_EQ(h.io.bells, 0);
}

// A text or raw file gets the job of the PFB made of the same parts.
TEST_F(type1_fixture, TextAndRawFormsGoAsTheirPfb) {
    using font_files::type1_parts;
    const std::string lead = "\xE9\x8D\x09\xD7";  // no hexadecimal digit among them
    auto parts = [&](const std::string& binary, const std::string& trailer,
                     const std::string& text = type1_parts{}.text) {
        type1_parts f;
        f.text = text;
        f.binary = binary;
        f.trailer = trailer;
        return f;
    };
    const std::string trailer = type1_parts{}.trailer;
    // clang-format off
    const type1_parts cases[] = {
        type1_parts{},
        parts(lead + pattern(256 * 7, 0), trailer),  // every byte value
        // Encrypted bytes that look like the trailer's: '0's, line ends.
        parts(lead + pattern(100, 1) + "00", trailer),
        parts(lead + pattern(100, 1) + "0\r\n", trailer),
        parts(lead + pattern(3000, 2), trailer, "%!FontType1-1.0: T\ncurrentfile eexec\r\n\t "),
        parts(lead + pattern(100, 3), std::string(100, '0') + "\ncleartomark\n{restore}if\n"),
        parts(lead + pattern(100, 4), ""),  // no trailer
        parts("", "", "%!PS-AdobeFont-1.0: T\n/FullName (Clear) def\n"),  // no encrypted part
    };
    // clang-format on
    int n = 0;
    for (const type1_parts& f : cases) {
        const std::string want = PROLOGUE + expected_body(font_files::as_pfb(f)) + "\x04";
        const std::string forms[] = {font_files::as_raw(f), font_files::as_pfa(f), font_files::as_pfa(f, 78, "\r\n")};
        for (const std::string& file : forms) {
            std::filesystem::remove(h.path("out.prn"));
            open_printer_port(1);
            write_font("f.t1", file);
            EXPECT_EQ(download_type1_file(font_path_of("f.t1")), 0) << "case " << n << ": " << file.substr(0, 40);
            EXPECT_EQ(h.port_bytes(), want) << "case " << n << ": " << file.substr(0, 40);
        }
        ++n;
    }
}

TEST_F(type1_fixture, BrokenHexTextEndsTheFont) {
    std::string file = font_files::as_pfa(font_files::type1_parts{});
    const size_t at = file.find("eexec\r") + 6 + 10;
    file[at] = 'g';
    write_font("f.pfa", file);
    EXPECT_EQ(download_type1_file(font_path_of("f.pfa")), 2);
    const std::string sent = h.port_bytes();
    EXPECT_EQ(sent.back(), '\x04');
    EXPECT_EQ(sent.find("cleartomark"), std::string::npos);
}

// A write that fails ends the segment; the next is not tried within the
// same action.
TEST_F(type1_fixture, FailedWriteEndsTheSegment) {
    write_font("f.pfb", segment(1, "text") + segment(2, "\x3A\xF0") + END_SEGMENT);
    reset_port_state();  // no channel: every write fails with error 102
    h.io.press(KEY_ENTER);
    type1_file file;
    file.handle = file_open_read(font_path_of("f.pfb"));
    ASSERT_GE(file.handle, 0);
    EXPECT_EQ(send_type1_segment(file), -1);
    EXPECT_EQ(send_type1_segment(file), -1);
    file_close(file.handle);
    EXPECT_EQ(h.io.bells, 1);
}

TEST(type1_percent, WideArithmetic) {
    struct {
        uint64_t done, total;
        int percent;
    } cases[] = {
        {0, 0, 0},
        {0, 1000, 0},
        {1, 3, 33},
        {998, 1000, 99},    // the 2-byte end segment still follows
        {1000, 1000, 100},  // the file ends after the data
        {1200, 1000, 100},
        {43'000'000, 43'000'001, 99},  // done x 100 is past 2^32
        {2'147'483'648ull, 4'294'967'302ull, 49},
        {4'294'967'300ull, 4'294'967'302ull, 99},
        {4'294'967'302ull, 4'294'967'302ull, 100},
    };
    for (const auto& c : cases) EXPECT_EQ(download_percent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST_F(type1_fixture, EndOfJobByteAfterAFailedWrite) {
    struct {
        const char* name;
        std::vector<int> keys;
        int command_line;
        int result;
        int boxes;
        std::string sent;
    } cases[] = {
        {"Escape gives the byte up", {'x', KEY_ENTER, KEY_ESC}, 0, 1, 3, ""},
        {"another key tries again", {'x', 'r'}, 0, 0, 2, "\x04"},
        {"no box, no second try", {}, 1, 1, 0, ""},
    };
    for (const auto& c : cases) {
        reconnecting_io io;
        for (int k : c.keys) io.press(k);
        set_platform(&io);
        std::filesystem::remove(h.path("out.prn"));
        reset_port_state();
        output_port.port_index = PORT_FILE;
        output_port.port_name = h.path("out.prn");
        program_run.command_line_switch = c.command_line;
        EXPECT_EQ(send_end_of_job(), c.result) << c.name;
        program_run.command_line_switch = 0;
        set_platform(&h.io);
        EXPECT_EQ(io.bells, c.boxes) << c.name;
        EXPECT_TRUE(io.keys.empty()) << c.name;
        EXPECT_EQ(h.port_bytes(), c.sent) << c.name;
    }
}

TEST_F(type1_fixture, FailedPrologueStillEndsTheJob) {
    write_font("a.pfb", segment(1, "abc") + END_SEGMENT);
    reset_port_state();
    output_port.port_index = PORT_FILE;
    output_port.port_name = h.path("out.prn");
    reconnecting_io io;
    io.press('r');  // the prologue's box; the printer is back for 0x04
    set_platform(&io);
    EXPECT_EQ(download_type1_file(font_path_of("a.pfb")), 2);
    set_platform(&h.io);
    EXPECT_EQ(io.bells, 1);
    EXPECT_EQ(h.port_bytes(), "\x04");
}

TEST_F(type1_fixture, NothingMarked) {
    write_font("a.pfb", font_files::type1_font("Alpha"));
    write_font("b.pfb", font_files::type1_font("Beta"));
    list_fonts();
    ASSERT_EQ(font_count(FAMILY_TYPE1), 2);
    h.io.press(KEY_ENTER);
    EXPECT_EQ(download_type1_fonts(), ERR_CHOOSE_DOWNLOAD);
    EXPECT_EQ(h.io.bells, 1);
    EXPECT_TRUE(h.io.keys.empty());
    EXPECT_EQ(h.port_bytes(), "");
    EXPECT_EQ(window_flow.current_window, W_TYPE1_DOWNLOAD);

    // An empty list asks nothing.
    window_table[W_TYPE1_DOWNLOAD].item_count = 0;
    EXPECT_EQ(download_type1_fonts(), 0);
    EXPECT_EQ(h.io.bells, 1);
}

TEST_F(type1_fixture, MarkedFontsGoOutAndLoseTheirMarks) {
    const std::string alpha = font_files::type1_font("Alpha Regular");
    const std::string beta = font_files::type1_font("Beta Bold");
    const std::string gamma = font_files::type1_font("Gamma Italic");
    write_font("alpha.pfb", alpha);
    write_font("beta.pfb", beta);
    write_font("gamma.pfb", gamma);
    list_fonts();
    mark("alpha.pfb");
    mark("gamma.pfb");
    // The first marked font vanished from the disk after the list was read.
    std::filesystem::remove(font_path_of("alpha.pfb"));

    EXPECT_EQ(download_type1_fonts(), 0);
    EXPECT_EQ(h.port_bytes(), PROLOGUE + expected_body(gamma) + "\x04");
    EXPECT_EQ(h.io.bells, 0);
    for (int i = 0; i < font_count(FAMILY_TYPE1); ++i) {
        EXPECT_EQ(font_entry_at(FAMILY_TYPE1, i).id, 0) << i;
        std::string line = font_line_at(FAMILY_TYPE1, i).text;
        EXPECT_EQ(line.substr(0, 2) + line.substr(70), "    ") << i;
    }
    // The box names the last font and ends at 99: its end segment followed
    // the last data block.
    const window_def& w = window_table[W_TYPE1_DOWNLOAD];
    int x = w.left + 2, y = w.top + 3;
    EXPECT_EQ(screen_text(x + 2, y + 1, 12), "Downloading:");
    EXPECT_EQ(screen_text(x + 2, y + 2, 14), "Gamma Italic  ");
    EXPECT_EQ(screen_text(x + 55, y + 3, 13), " 99% complete");
}

TEST_F(type1_fixture, EscStopsTheDownloadButTheJobStillEnds) {
    // Two fonts, each with a binary segment of three blocks at its end.
    const std::string big = pattern(3 * TYPE1_BLOCK, 7);
    auto font = [&](const std::string& name) {
        std::string f = font_files::type1_font(name);
        return f.substr(0, f.size() - 2) + segment(2, big) + END_SEGMENT;
    };
    write_font("a.pfb", font("Alpha"));
    write_font("b.pfb", font("Beta"));
    list_fonts();
    mark("a.pfb");
    mark("b.pfb");
    h.io.stop_at = 1;  // Esc during the first block of the big segment
    EXPECT_EQ(download_type1_fonts(), 0);
    // The font the list shows first is cut there and still ends its job;
    // the other one is not sent.
    std::string first = font_entry_at(FAMILY_TYPE1, 0).file_name == "a.pfb" ? "Alpha" : "Beta";
    EXPECT_EQ(h.port_bytes(),
              PROLOGUE + expected_body(font_files::type1_font(first)) + hex_of(big.substr(0, TYPE1_BLOCK)) + "\x04");
    EXPECT_EQ(h.io.bells, 0);
}

TEST_F(type1_fixture, PercentAfterTheLastBlock) {
    write_font("ends.pfb", segment(1, pattern(2000, 1)) + END_SEGMENT);
    write_font("open.pfb", segment(1, pattern(2000, 1)));
    window_flow.current_window = W_TYPE1_DOWNLOAD;
    show_download_progress("", W_TYPE1_DOWNLOAD, PROGRESS_BOX, 0);
    const window_def& w = window_table[W_TYPE1_DOWNLOAD];
    int col = w.left + 2 + 55, row = w.top + 3 + 3;
    download_type1_file(font_path_of("ends.pfb"));
    EXPECT_EQ(screen_text(col, row, 3), " 99");
    download_type1_file(font_path_of("open.pfb"));
    EXPECT_EQ(screen_text(col, row, 3), "100");
}

TEST_F(type1_fixture, ProgressBox) {
    const window_def& w = window_table[W_TYPE1_DOWNLOAD];
    int x = w.left + 2, y = w.top + 3;
    std::string long_name(72, 'N');
    long_name[65] = 'L';
    show_download_progress(long_name.c_str(), W_TYPE1_DOWNLOAD, PROGRESS_BOX, 0);
    EXPECT_EQ(char_at(x, y), 0xC9);
    EXPECT_EQ(char_at(x + 69, y), 0xBB);
    EXPECT_EQ(char_at(x, y + 4), 0xC8);
    EXPECT_EQ(char_at(x + 69, y + 4), 0xBC);
    EXPECT_EQ(char_at(x + 1, y), 0xCD);
    EXPECT_EQ(char_at(x, y + 2), 0xBA);
    EXPECT_EQ(attr_at(x, y), 0x70);
    EXPECT_EQ(screen_text(x + 2, y + 2, 67), std::string(65, 'N') + "L ");
    EXPECT_EQ(attr_at(x + 2, y + 2), 0x71);
    EXPECT_EQ(screen_text(x + 55, y + 3, 13), "   % complete");
    // The shadow: a row under the box from x + 2 and a column at its right.
    EXPECT_EQ(screen_bytes(x + 2, y + 5, 69), std::string(69, '\xDB'));
    EXPECT_EQ(attr_at(x + 2, y + 5), 0);
    EXPECT_NE(char_at(x + 1, y + 5), 0xDB);
    for (int r = y + 1; r <= y + 4; ++r) EXPECT_EQ(char_at(x + 70, r), 0xDB) << r;
    EXPECT_NE(char_at(x + 70, y), 0xDB);

    show_download_progress(nullptr, W_TYPE1_DOWNLOAD, 0, 7);
    EXPECT_EQ(screen_text(x + 55, y + 3, 13), "  7% complete");
    show_download_progress(nullptr, W_TYPE1_DOWNLOAD, 0, 100);
    EXPECT_EQ(screen_text(x + 55, y + 3, 13), "100% complete");
    EXPECT_EQ(attr_at(x + 55, y + 3), 0x70);
}

namespace {

// A platform that notes what the printer holds each time Esc is looked
// for, and can take the printer away at one of those looks.
struct watching_io : fake_platform {
    const harness* h = nullptr;
    std::vector<size_t> held;  // bytes in the output file at each look
    int fail_at = 0;           // the look after which writes fail
    bool stop_requested() override {
        held.push_back(h->port_bytes().size());
        if (stop_checks + 1 == fail_at) {
            output_port.port_name = "/dev/full";
            open_printer_port(1);
        }
        return fake_platform::stop_requested();
    }
};

}  // namespace

TEST_F(type1_fixture, BinaryBlocksGatheredOnlyWhilstThePortIsQuick) {
    // 40 binary blocks: Esc is looked for after each of the first 39.
    const std::string text = pattern(300, 3), binary = pattern(40 * TYPE1_BLOCK, 5);
    write_font("f.pfb", segment(1, text) + segment(2, binary) + END_SEGMENT);
    const size_t before = PROLOGUE.size() + text.size();
    auto sent = [&](size_t blocks) { return 2 * TYPE1_BLOCK * blocks; };
    struct {
        const char* name;
        uint64_t clock_step;  // ms each look at the clock takes
        int stop_at, fail_at;
        int result;
        size_t blocks;  // binary blocks the printer gets
    } cases[] = {
        {"quick port, whole font", 0, 0, 0, 0, 40},
        {"slow port, whole font", TYPE1_QUICK_WRITE_MS, 0, 0, 0, 40},
        {"quick port, Esc at the first block", 0, 1, 0, DOWNLOAD_STOPPED, 1},
        {"quick port, Esc after gathered blocks", 0, 6, 0, DOWNLOAD_STOPPED, 6},
        {"slow port, Esc after six blocks", TYPE1_QUICK_WRITE_MS, 6, 0, DOWNLOAD_STOPPED, 6},
        {"quick port, Esc at the last look", 0, 39, 0, DOWNLOAD_STOPPED, 39},
        {"quick port, write fails while gathering", 0, 0, 4, 2, 3},
    };
    for (const auto& c : cases) {
        watching_io io;
        io.h = &h;
        io.clock_step = c.clock_step;
        io.stop_at = c.stop_at;
        io.fail_at = c.fail_at;
        for (int i = 0; i < 4; ++i) io.press(KEY_ESC);  // the boxes of a failed write
        set_platform(&io);
        h.use_output_file();
        std::filesystem::remove(h.path("out.prn"));
        open_printer_port(1);
        const int result = download_type1_file(font_path_of("f.pfb"));
        set_platform(&h.io);
        EXPECT_EQ(result, c.result) << c.name;
        const std::string expected = PROLOGUE + text + hex_of(binary.substr(0, c.blocks * TYPE1_BLOCK));
        EXPECT_EQ(h.port_bytes(), c.fail_at ? expected : expected + "\x04") << c.name;
        // A slow port has every block taken so far when Esc is looked for;
        // a quick one gets them in a few writes.
        size_t writes = 0, last = 0;
        for (size_t k = 0; k < io.held.size(); ++k) {
            EXPECT_LE(io.held[k], before + sent(k + 1)) << c.name << " look " << k + 1;
            if (c.clock_step) {
                EXPECT_EQ(io.held[k], before + sent(k + 1)) << c.name << " look " << k + 1;
            }
            if (io.held[k] != last) ++writes;
            last = io.held[k];
        }
        if (!c.clock_step && !c.fail_at && io.held.size() > 8) {
            EXPECT_LT(writes, io.held.size() / 4) << c.name;
        }
        // A failed write ends the download at once.
        if (c.fail_at) {
            EXPECT_LT(io.held.size(), 8u) << c.name;
        }
    }
}

TEST_F(type1_fixture, GatheredBlocksGoOutBeforeACutFileEnds) {
    // The segment claims 40 blocks; the file holds 20 and a half.
    const std::string binary = pattern(20 * TYPE1_BLOCK + TYPE1_BLOCK / 2, 5);
    std::string font = segment(2, binary);
    font.replace(2, 4, le32(40 * TYPE1_BLOCK));
    write_font("cut.pfb", font);
    EXPECT_EQ(download_type1_file(font_path_of("cut.pfb")), 2);
    EXPECT_EQ(h.port_bytes(), PROLOGUE + hex_of(binary.substr(0, 20 * TYPE1_BLOCK)) + "\x04");
}
