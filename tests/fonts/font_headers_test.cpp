#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fonts/font_headers.h"
#include "fonts/font_list.h"
#include "platform/files.h"
#include "support/harness.h"
#include "fonts/font_files.h"

namespace {

using namespace font_files;

struct read_result {
    int status = -1;
    font_entry entry;
    std::string line;
};

struct header_fixture : ::testing::Test {
    harness h;
    read_result read(font_family family, const std::string& bytes) {
        h.write_file("font", bytes);
        read_result r;
        int handle = file_open_read(h.path("font"));
        EXPECT_NE(handle, NO_HANDLE);
        font_line line;
        std::memset(line.text, 'x', sizeof line.text);
        line.text[FONT_LINE_LEN] = '\0';
        r.status = parse_font_header(family, handle, r.entry, line);
        file_close(handle);
        r.line = line.text;
        return r;
    }
};

// Columns of a KELM line: typeface 7-30, pitch 33-37, point 38-45.
std::string kelm_typeface(const std::string& line) { return line.substr(7, 24); }
std::string kelm_pitch(const std::string& line) { return line.substr(33, 5); }

}  // namespace

TEST_F(header_fixture, KelmFullLine) {
    kelm k;
    k.suffix = 0x30;
    read_result r = read(FAMILY_KELM, kelm_font(k));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.line, " _____ Courier                    10.0    12.0    5     NORM      437C");
    EXPECT_EQ(r.entry.font_number, 0x0102);
    EXPECT_EQ(r.entry.code_page, 437);
    EXPECT_EQ(r.entry.spacing, 0x01);
    EXPECT_EQ(r.entry.size_value, 7200u);  // fixed pitch: the pitch value

    k.flags = 0x00;
    k.posture = 1;
    k.suffix = 0x00;
    r = read(FAMILY_KELM, kelm_font(k));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.line, " _____ Courier                    TYPO    12.0    5     ITAL      437 ");
    EXPECT_EQ(r.entry.size_value, 1200u);  // otherwise the point size
}

TEST_F(header_fixture, KelmReferencedLine) {
    kelm k;
    k.format = 0x0A;
    k.count = 29;
    k.name = "Times";
    k.code_page = 850;
    k.flags = 0x00;
    k.pitch = 1000;
    read_result r = read(FAMILY_KELM, kelm_font(k));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.line, " _____ Times                      TYPO    10.0    Referenced      850");
    EXPECT_EQ(r.entry.size_value, 1000u);
    EXPECT_EQ(r.entry.code_page, 850);

    k.flags = 0x01;
    k.pitch = 600;  // 72000 / 600 = 120 characters per inch
    r = read(FAMILY_KELM, kelm_font(k));
    EXPECT_EQ(kelm_pitch(r.line), "120.0");
    EXPECT_EQ(r.line.substr(38, 8), "     6.0");
}

TEST_F(header_fixture, KelmTypefaceLength) {
    // clang-format off
    struct { uint16_t count; std::string name, shown; } cases[] = {
        {30, "Gothic-Bold-Condensed", "Gothic                  "},
        {10, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWX"},  // below 24: all 24
        {200, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {24, "Gothic", "                        "},
        {32, std::string("Co\x01\x1Fier\x80", 8), "Co  ier\x80" + std::string(16, ' ')},
    };
    // clang-format on
    for (const auto& c : cases) {
        kelm k;
        k.count = c.count;
        k.name = c.name;
        read_result r = read(FAMILY_KELM, kelm_font(k));
        ASSERT_EQ(r.status, 0) << c.count;
        EXPECT_EQ(kelm_typeface(r.line), c.shown) << c.count;
    }
}

TEST_F(header_fixture, KelmPitchColumnAndSuffix) {
    // clang-format off
    struct { uint8_t flags; uint32_t pitch; const char* shown; } pitches[] = {
        {0x01, 7200, " 10.0"}, {0x02, 7200, "  PS "}, {0x00, 7200, " TYPO"},
        {0x01, 0, "     "},
        {0x01, 1, "72000"},  // the column stays five wide
    };
    // clang-format on
    for (const auto& c : pitches) {
        kelm k;
        k.flags = c.flags;
        k.pitch = c.pitch;
        read_result r = read(FAMILY_KELM, kelm_font(k));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(kelm_pitch(r.line), c.shown) << int(c.flags) << " " << c.pitch;
        EXPECT_EQ(r.line.substr(38, 8), "    12.0");
    }
    // clang-format off
    struct { uint8_t byte36; char suffix; } suffixes[] = {{0x30, 'C'}, {0x00, ' '}, {0x1F, 'A'}, {0xF0, 'O'}};
    // clang-format on
    for (const auto& c : suffixes) {
        kelm k;
        k.suffix = c.byte36;
        read_result r = read(FAMILY_KELM, kelm_font(k));
        EXPECT_EQ(r.line.substr(64), std::string("  437") + c.suffix);
    }
}

TEST_F(header_fixture, KelmLineIsCutTo72) {
    kelm k;
    k.point = 0xFFFFFFFFu;
    k.weight = 255;
    k.code_page = 65535;
    read_result r = read(FAMILY_KELM, kelm_font(k));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.line.size(), 72u);
    EXPECT_EQ(r.line.substr(38, 10), "42949673.0");
    EXPECT_EQ(r.line.substr(60), "NORM    6553");
}

TEST_F(header_fixture, KelmRejected) {
    auto corrupt = [](size_t at, char value) {
        std::string s = kelm_font({});
        s[at] = value;
        return s;
    };
    kelm wrong6;
    wrong6.byte6 = 1;
    kelm wrong6a;
    wrong6a.format = 0x0A;
    wrong6a.byte6 = 0;
    kelm short1;
    short1.length = 6 + 33;
    kelm shorta;
    shorta.format = 0x0A;
    shorta.length = 6 + 13;
    // clang-format off
    const std::string files[] = {
        corrupt(5, 0x02), corrupt(0, 0x1C), corrupt(1, '<'), corrupt(4, '2'),
        kelm_font(wrong6), kelm_font(wrong6a), kelm_font(short1), kelm_font(shorta),
        std::string("\x1B=\x20\x00" "1", 5), "",
    };
    // clang-format on
    for (const std::string& f : files) EXPECT_EQ(read(FAMILY_KELM, f).status, 1) << testing::PrintToString(f);

    // The shortest accepted headers: the missing name bytes show as blanks.
    kelm least1;
    least1.length = 6 + 34;
    read_result r = read(FAMILY_KELM, kelm_font(least1));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(kelm_typeface(r.line), std::string(24, ' '));
    kelm leasta;
    leasta.format = 0x0A;
    leasta.length = 6 + 14;
    EXPECT_EQ(read(FAMILY_KELM, kelm_font(leasta)).status, 0);
}

TEST_F(header_fixture, PclFullLine) {
    read_result r = read(FAMILY_PCL, pcl_font({}));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.line, " _____          Courier  10.00  12.00     8U    NORM     0     PORT");
    EXPECT_FLOAT_EQ(r.entry.pitch, 10.0f);
    EXPECT_FLOAT_EQ(r.entry.point_size, 12.0f);
    EXPECT_EQ(r.entry.code_page, 0x0115);
    EXPECT_EQ(r.entry.spacing, 0);
    EXPECT_EQ(r.entry.typeface, 4);

    pcl p;
    p.spacing = 1;
    p.style = 1;
    p.weight = 0xFD;
    p.orientation = 1;
    p.typeface = 0x55;
    r = read(FAMILY_PCL, pcl_font(p));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.line, " _____          Courier    PS   12.00     8U    ITAL     -3     LAND");
    EXPECT_EQ(r.entry.pitch, 0.0f);
    EXPECT_EQ(r.entry.weight, -3);
    EXPECT_EQ(r.entry.orientation, 1);
    EXPECT_EQ(r.entry.spacing, 1);
    EXPECT_EQ(r.entry.style, 1);
    EXPECT_EQ(r.entry.typeface, 0x55);
}

TEST_F(header_fixture, PclColumns) {
    // clang-format off
    struct { pcl p; size_t col; std::string shown; } cases[] = {
        {{.symbol_set = 0x0115}, 39, "   8U"},
        {{.symbol_set = 0x000E}, 39, "   0N"},
        {{.pitch = 0}, 25, " 0.00"},
        {{.pitch = 1}, 25, "1200."},  // cut to five characters
        {{.pitch = 120, .pitch_ext = 0}, 25, "10.00"},
        {{.height = 200, .height_ext = 255}, 32, "12.06"},  // (50 + 255/1024) * 72 / 300
        {{.name = "ABCDEFGHIJKLMNOPQRS"}, 7, "ABCDEFGHIJKLMNOP"},
        {{.name = "Line Printer"}, 7, "    Line Printer"},
    };
    // clang-format on
    for (const auto& c : cases) {
        read_result r = read(FAMILY_PCL, pcl_font(c.p));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.line.substr(c.col, c.shown.size()), c.shown);
    }
    // The descriptor follows the first "W", however many digits come first.
    pcl wide;
    wide.digits = "00064";
    EXPECT_EQ(read(FAMILY_PCL, pcl_font(wide)).line, read(FAMILY_PCL, pcl_font({})).line);
}

TEST_F(header_fixture, PclRejected) {
    pcl no_w;
    no_w.digits = std::string(70, '6');
    pcl bad_start;
    bad_start.start = "\x1B(s";
    pcl short_descriptor;
    short_descriptor.length = 3 + 2 + 1 + 63;
    pcl short_command;
    short_command.length = 3 + 64;
    for (const pcl& p : {no_w, bad_start, short_descriptor, short_command})
        EXPECT_EQ(read(FAMILY_PCL, pcl_font(p)).status, 1);
    EXPECT_EQ(read(FAMILY_PCL, "\x1B)").status, 1);
    EXPECT_EQ(read(FAMILY_PCL, kelm_font({})).status, 1);
}

TEST_F(header_fixture, Type1Name) {
    read_result r = read(FAMILY_TYPE1, type1_font("Nimbus Sans Bold"));
    ASSERT_EQ(r.status, 0);
    std::string want = "  Nimbus Sans Bold" + std::string(54, ' ');
    EXPECT_EQ(r.line, want);
    EXPECT_EQ(r.entry.id, 0);
}

TEST_F(header_fixture, Type1KeyAnywhereInTheFile) {
    // Reads are 285 bytes after a first window of 300: a key at 295 or 580
    // spans two reads.
    for (size_t at : {48, 280, 291, 295, 299, 300, 580, 585, 5000}) {
        read_result r = read(FAMILY_TYPE1, type1_font("Test Font", at));
        ASSERT_EQ(r.status, 0) << at;
        EXPECT_EQ(r.line.substr(0, 13), "  Test Font  ") << at;
    }
}

TEST_F(header_fixture, Type1NameEnds) {
    std::string long_name(80, 'N');
    // clang-format off
    struct { std::string bytes, shown; } cases[] = {
        // the name, then blanks to column 69: no ")" within 68 bytes
        {type1_font(long_name), std::string(68, 'N')},
        // the file ends inside the name
        {type1_font("Short").substr(0, 200 + 10 + 3), "Sho" + std::string(65, ' ')},
        // NUL bytes in the name become blanks
        {type1_font(std::string("A\0B", 3)), "A B" + std::string(65, ' ')},
        // the same past the first window, where the name is read again
        {type1_font(std::string("A\0B", 3), 280), "A B" + std::string(65, ' ')},
        {type1_font(""), std::string(68, ' ')},
    };
    // clang-format on
    for (const auto& c : cases) {
        read_result r = read(FAMILY_TYPE1, c.bytes);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.line, "  " + c.shown + "  ");
    }
}

TEST_F(header_fixture, Type1NameInEveryForm) {
    type1_parts f;
    for (const std::string& file :
         {as_pfb(f), as_pfa(f), as_raw(f), std::string("%!FontType1-1.0: T\n/FullName (Test Font)")}) {
        read_result r = read(FAMILY_TYPE1, file);
        ASSERT_EQ(r.status, 0) << file.substr(0, 20);
        EXPECT_EQ(r.line, "  Test Font" + std::string(61, ' '));
    }
}

TEST_F(header_fixture, Type1Rejected) {
    // Any other PostScript file is no font, even with a full name.
    std::string document = "%!PS-Adobe-3.0\n/FullName (Chart) def\n";
    std::string no_key = "\x80\x01" + le32(1000) + std::string(1000, 'x') + "\x80\x03";
    std::string key_cut = type1_font("X").substr(0, 200 + 9);  // "FullName " then the end
    for (const std::string& f : {document, no_key, key_cut, std::string("\x80"), std::string()})
        EXPECT_EQ(read(FAMILY_TYPE1, f).status, 1);
}

TEST_F(header_fixture, NoFamilyRejectsAll) { EXPECT_EQ(read(FAMILY_NONE, kelm_font({})).status, 1); }

TEST(blank_nuls, OnlyTheFirstBytes) {
    char buf[] = {'a', '\0', 'b', '\0', '\0'};
    blank_nuls(buf, 4);
    EXPECT_EQ(std::string(buf, 5), std::string("a b \0", 5));
}
