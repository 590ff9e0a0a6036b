// The decoder on byte strings written from the printer languages: what each
// grammar yields, that pieces of any size give the same records, that the
// records cover every byte, that a stream cut inside a command says so, and
// that a password never shows.
#include <gtest/gtest.h>

#include <malloc.h>
#include <random>
#include <string>
#include <vector>

#include "commands/switch_sequences.h"
#include "explain/explain_decoder.h"
#include "explain/explain_render.h"
#include "fonts/type1_download.h"
#include "support/explained.h"
#include "support/json_check.h"

namespace {

using lang = explain_language;
using namespace std::string_literals;

struct step_is {
    const char* what;
    std::string words;  // in the description
};

struct grammar_case {
    const char* name;
    lang start;
    std::string bytes;
    std::vector<step_is> records;  // all of them, in order
};

std::string switch_to(int mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}

// A stream of every language, with the switches between them.
std::string mixed_job() {
    std::string s = "\x1B&l3X\x1B*c5D" + std::string(4, '\0') + "\x1B(8U\x1B(s0p10.0h12v0s0b3T" + std::string(1, '\0');
    s += "\x1B*b4W\x1B\x1B\x1B\x1B\x1B*b2W..Page text\r\n\f";
    s += switch_to(1) + "\x1B[F\x05" + std::string(5, '\0') + "\x02" + "\x1B[S\x06" + std::string(1, '\0') +
         "\x01\xE0\0\0\x04\x38"s + std::string(1, '\0') + "\x1BI\x22text\f";
    s += switch_to(3) + "IN;SP1;PU0,0;PD100,100;LBHello\x03;PT 0.3;PG;";
    s += switch_to(4) +
         std::string("\x04serverdict begin 0 exitserver statusdict begin \n\rtrue  setdostartpage \n\r") +
         "0 60 40 setdefaulttimeouts\x04%!PS-Adobe-3.0\n%%Title: mixed\n<< /Duplex true >> setpagedevice\n"
         "/Helvetica findfont 12 scalefont setfont 72 72 moveto (A \\) string) show showpage\n\x04";
    s += switch_to(1) + switch_to(2) +
         "\x1B%-12345X@PJL ENTER LANGUAGE=PCL\r\n\x1B"
         "E";
    return s;
}

// Many characters of a PCL soft font, then raster rows with their controls.
std::string soft_font_and_rows() {
    std::string s = "\x1B)s64W" + std::string(64, '\0');
    for (int c = 33; c < 60; ++c) s += "\x1B*c" + std::to_string(c) + "E\x1B(s20W" + std::string(20, 'x');
    return s + "\x1B*b3W...\x1B*b2M\x1B*b1Y\x1B*b4W....\x1B*b10W..";
}

// A Type 1 font whose encrypted part holds runs of zeros too short to end
// it, some after long stretches of other digits, then the zeros that do,
// then a command.
std::string type1_then_command() {
    std::string s = "%!PS-AdobeFont-1.0: Z-Test 001.000\n/FontName /Z-Test def\n/FontType 1 def\ncurrentfile eexec\n";
    s += "A5F0" + std::string(31, '0') + "B7\n" + std::string(30, '0') + "C1" + std::string(2, '0') + "\n";
    s += std::string(57, 'E') + std::string(8, '0') + std::string(41, 'D') + std::string(25, '0') + "F\n";
    for (int line = 0; line < 8; ++line) s += std::string(64, '0') + "\n";
    return s + "cleartomark\n<< /Duplex true >> setpagedevice\n";
}

std::string random_bytes(unsigned seed, size_t n) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// The records of `bytes` fed in pieces of `piece` bytes, as JSON lines.
std::string fed_in_pieces(const std::string& bytes, size_t piece, lang start = lang::unknown) {
    std::string out;
    explain_decoder d([&](const explain_record& r) { out += explain_json(r) + "\n"; }, start);
    for (size_t at = 0; at < bytes.size(); at += piece) d.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    d.finish();
    return out;
}

void expect_tiling(const std::vector<explain_record>& records, size_t size, const std::string& name) {
    uint64_t at = 0;
    for (const explain_record& r : records) {
        ASSERT_EQ(r.offset, at) << name << "\n" << listing(records);
        ASSERT_GT(r.length, 0u) << name;
        at += r.length;
    }
    EXPECT_EQ(at, size) << name;
}

// Bytes the program holds, on the heap and in blocks of their own.
size_t in_use() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

template <size_t N>
void check_grammar_cases(const grammar_case (&cases)[N]) {
    for (const grammar_case& c : cases) {
        const std::vector<explain_record> records = explained(c.bytes, c.start);
        ASSERT_EQ(records.size(), c.records.size()) << c.name << "\n" << listing(records);
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(command_of(records[i]), c.records[i].what) << c.name << ", record " << i << "\n"
                                                                 << listing(records);
            EXPECT_NE(records[i].description.find(c.records[i].words), std::string::npos)
                << c.name << ", record " << i << "\n"
                << listing(records);
            EXPECT_FALSE(records[i].truncated) << c.name << ", record " << i << "\n" << listing(records);
        }
        expect_tiling(records, c.bytes.size(), c.name);
    }
}

}  // namespace

TEST(explain_decoder, EachGrammarYieldsItsRecords) {
    // clang-format off
    const grammar_case cases[] = {
        {"PCL two-character command", lang::pcl, "\x1B" "E", {{"reset", "Reset"}}},
        {"PCL combined command", lang::pcl, "\x1B&l1o26a3X",
         {{"pcl_command", "Orientation landscape; Paper size A4; Number of copies: 3"}}},
        {"PCL data block passed over by its count", lang::pcl, "\x1B*b5W\x1B\x1B\x1B\x1B\x1B\x1B" "E",
         {{"raster_rows", "Raster row (5 bytes)"}, {"reset", "Reset"}}},
        {"PCL raster rows make one record", lang::pcl, "\x1B*r0A\x1B*b2Wab\x1B*b0M\x1B*b2Wcd\x1B*b2Wef\x1B*rB",
         {{"raster", "Start raster graphics"}, {"raster_rows", "3 rows (6 bytes)"}, {"raster", "End raster graphics"}}},
        {"PCL transparent data", lang::pcl, "\x1B&p3X\x1B\x1B\x1B", {{"transparent_data", "Transparent print data (3 bytes)"}}},
        {"PCL symbol set and font by ID", lang::pcl, "\x1B(10U\x1B(5X",
         {{"symbol_set", "Symbol set 10U (PC-8)"}, {"font_select_id", "Select soft font ID 5"}}},
        {"PCL font characteristics as one selection, its fill joined", lang::pcl,
         "\x1B(s1p\x1B(s14.5v\x1B(s1s\x1B(s3b\x1B(s4101T" + std::string(3, '\0') + "x",
         {{"font_select", "Select font: CG Times (typeface 4101), proportional spacing, 14.5 point, italic, bold"},
          {"text", "text (1 byte)"}}},
        {"PCL unknown command", lang::pcl, "\x1B&z7Q", {{"pcl_unknown", "PCL command ESC&z7Q"}}},
        {"PCL malformed sequence", lang::pcl, "\x1B&l3\x01", {{"malformed", "Malformed PCL escape sequence"}, {"data", ""}}},
        {"KELM counted command of no name", lang::kelm, "\x1B[Z\x03\x00"s + "abc", {{"kelm_command", "ESC [ Z (8 bytes)"}}},
        {"KELM text and form feed", lang::kelm, "Hello\f", {{"text", "text (5 bytes)"}, {"form_feed", "Form Feed"}}},
        {"KELM line spacing unit alone", lang::kelm, "\x1B[\\\x02\x00\xA0\x05"s + "ab",
         {{"line_unit", "1/1440 inch"}, {"text", "text (2 bytes)"}}},
        {"KELM font ID of two bytes", lang::kelm, "\x1B=\x04\x00"s + "1\x0E\x01\x2C", {{"font_id", "Font ID 300"}}},
        {"HP-GL instructions, drawing as one", lang::hpgl, "IN;SP1;PU0,0;PD100,0,100,100;PU;LBHello\x03;PG;",
         {{"initialize", "Initialize"},
          {"hpgl_instruction", "Select pen 1"},
          {"drawing", "Drawing: 3 instructions"},
          {"hpgl_instruction", "Label \"Hello\""},
          {"form_feed", "Form Feed"}}},
        {"HP-GL label terminator", lang::hpgl, "DT*;LBab*;IN;",
         {{"hpgl_instruction", "Label terminator *"}, {"hpgl_instruction", "Label \"ab\""}, {"initialize", ""}}},
        {"HP-GL pen thickness", lang::hpgl, "PT0.68;", {{"pen_thickness", "Pen thickness 0.68 mm (8 dots)"}}},
        {"PostScript page device", lang::postscript, "<< /PageSize [595 842] /Duplex true >> setpagedevice",
         {{"pagedevice", "Page device: PageSize [595 842], Duplex true"}}},
        {"PostScript system parameters show no value", lang::postscript,
         "<< /Password (abc) /MaxFontCache 100 >> setsystemparams",
         {{"systemparams", "System parameters: Password, MaxFontCache"}}},
        {"PostScript document", lang::postscript,
         "%!PS-Adobe-3.0\n%%Title: t\n/Helvetica findfont 12 scalefont setfont (Hi) show showpage\n%%EOF\n\x04",
         {{"ps_header", "PostScript job: %!PS-Adobe-3.0"},
          {"comment", "Comment %%Title: t"},
          {"text", ""},
          {"form_feed", "Form Feed (showpage)"},
          {"comment", "Comment %%EOF, end of job"}}},
        {"PostScript font within a document", lang::postscript,
         "%%BeginResource: font Foo\n/FontType 3 def /FontName /Foo def definefont pop\n%%EndResource\nshowpage",
         {{"font_definition", "Type 3 font \"Foo\" defined"}, {"form_feed", ""}}},
        {"PostScript Type 1 font, its encrypted part ended by the zeros", lang::postscript, type1_then_command(),
         {{"font_definition", "Type 1 font \"Z-Test\" defined"}, {"pagedevice", "Page device: Duplex true"}}},
        {"PostScript job that changes the mode", lang::postscript,
         "\x04serverdict begin 0 exitserver statusdict begin 5 setsoftwareiomode\x04\x1B&l2X",
         {{"exitserver", "Leave the server loop"},
          {"software_io_mode", "Switch to HP mode when the job ends, end of job"},
          {"copies", "Number of copies: 2"}}},
        {"PostScript escape that is no command", lang::postscript, "(a) show \x1B" "b showpage",
         {{"data", "data (12 bytes)"}, {"form_feed", ""}}},
        {"PJL, then PostScript", lang::unknown,
         "\x1B%-12345X@PJL JOB NAME=\"x\"\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n%!PS\nshowpage\n",
         {{"uel", "Universal exit language"},
          {"pjl", "PJL: @PJL JOB NAME=\"x\""},
          {"pjl", "PJL: @PJL ENTER LANGUAGE=POSTSCRIPT"},
          {"ps_header", "%!PS"},
          {"form_feed", ""}}},
        {"no known mode: the first command tells", lang::unknown, "IN;PG;", {{"initialize", ""}, {"form_feed", ""}}},
        {"no known mode: KELM by its shape", lang::unknown, "\x1B[F\x05" + std::string(5, '\0') + "\x02",
         {{"copies", "Number of copies: 2"}}},
        {"no known mode: text", lang::unknown, "IN THE BEGINNING\r\n", {{"text", "text (18 bytes)"}}},
        {"no known mode: binary bytes", lang::unknown, std::string("\x01\x02" "ab\x03\x7F\x80\x05", 8), {{"data", "data (8 bytes)"}}},
        {"reset is a switch to the same mode", lang::pcl, switch_to(2), {{"mode_switch", "Reset Printer: switch to HP mode again"}}},
    };
    // clang-format on
    check_grammar_cases(cases);
}

// What the drivers of Linux write: data a PostScript job reads from its own
// file, PCL sequences that go on after their data, languages the program
// does not read, the plotters' own sequences.
TEST(explain_decoder, JobsOfLinuxDriversYieldTheirRecords) {
    // clang-format off
    const grammar_case cases[] = {
        {"PostScript data read through a filter: its ( opens no string", lang::postscript,
         "%!PS\ncurrentfile /ASCII85Decode filter /FlateDecode filter cvx exec\nGa(<%'~>\nshowpage\n",
         {{"ps_header", "%!PS"},
          {"text", ""},
          {"ps_data", "Data read through the ASCII85Decode filter (8 bytes)"},
          {"form_feed", "showpage"}}},
        {"PostScript data of a counted filter", lang::postscript, "currentfile 3 () /SubFileDecode filter exec ((( showpage",
         {{"text", ""}, {"ps_data", "(3 bytes)"}, {"form_feed", ""}}},
        {"PostScript inline image", lang::postscript, "BI /W 2 /H 1 /BPC 8 ID (%\xFF EI showpage",
         {{"text", ""}, {"ps_data", "Inline image data"}, {"text", ""}, {"form_feed", ""}}},
        {"PostScript inline image in ASCII85", lang::postscript, "BI /W 2 /F [/A85] ID\n(%EI~> EI showpage",
         {{"text", ""}, {"ps_data", "Inline image data (6 bytes)"}, {"text", ""}, {"form_feed", ""}}},
        {"PostScript %%BeginBinary count", lang::postscript, "%%BeginBinary: 5\n(((((\n%%EndBinary\nshowpage",
         {{"comment", "%%BeginBinary: 5"}, {"ps_data", "(5 bytes)"}, {"comment", "%%EndBinary"}, {"form_feed", ""}}},
        {"PostScript %%BeginData lines", lang::postscript, "%%BeginData: 2 Hex Lines\r\n(\r\n(\r\n%%EndData\nshowpage",
         {{"comment", "%%BeginData"}, {"ps_data", "(6 bytes)"}, {"comment", "%%EndData"}, {"form_feed", ""}}},
        {"PostScript stream of a PDF object, by its length", lang::postscript, "<</Length 5>>stream\n(((((\nendstream\nshowpage",
         {{"text", ""}, {"ps_data", "Stream data (5 bytes)"}, {"text", ""}, {"form_feed", ""}}},
        {"PostScript: a Ctrl-D ends the job inside a string", lang::postscript, "(never \x04showpage",
         {{"text", "end of job"}, {"form_feed", ""}}},
        {"PostScript: the exit to PJL ends the job inside a string", lang::unknown,
         "%!PS\n(unclosed\n\x1B%-12345X@PJL ENTER LANGUAGE=PCL\r\n\x1B" "E\x1B&l2X",
         {{"ps_header", "%!PS"}, {"text", ""}, {"uel", ""}, {"pjl", "ENTER LANGUAGE=PCL"}, {"reset", ""}, {"copies", ""}}},
        {"PostScript: showpage in a procedure ends no page", lang::postscript, "/p { showpage } def p\nshowpage",
         {{"text", ""}, {"form_feed", ""}}},
        {"PostScript: a font key in a procedure defines no font", lang::postscript, "/f { /FontType 42 def } def (x) show",
         {{"text", ""}}},
        {"PCL combined sequence going on after its data", lang::pcl, "\x1B*b3w\f\f\f4w\f\f\f\f0W\x1B" "E",
         {{"raster_rows", "Raster graphics: 3 rows (7 bytes)"}, {"reset", ""}}},
        {"PCL rows, planes and controls of one sequence", lang::pcl, "\x1B*b2m5y3v\f\x1B\f2w\f\f0W",
         {{"raster_rows", "Raster graphics: 2 rows (5 bytes)"}}},
        {"PCL combined sequence that ends on its data", lang::pcl, "\x1B*b2w\f\f\f",
         {{"raster_rows", "Raster row (2 bytes)"}, {"form_feed", ""}}},
        {"PCL moves relative to the cursor", lang::pcl, "\x1B*p+690Y\x1B&a-2R\x1B*p15X",
         {{"cursor", "Cursor 690 dots down"}, {"cursor", "Cursor 2 rows up"}, {"cursor", "Cursor to 15 dots across"}}},
        {"PCL empty value is 0", lang::pcl, "\x1B&lE", {{"top_margin", "Top margin 0 lines"}}},
        {"PCL style: posture, width and structure", lang::pcl, "\x1B(s4S\x1B)s33S",
         {{"font_select", "upright, condensed"}, {"secondary_font_select", "italic, outline"}}},
        {"PCL eject the page", lang::pcl, "\x1B&l0H", {{"form_feed", "eject the page"}}},
        {"PJL: a language the program does not read is data up to the exit", lang::unknown,
         "\x1B%-12345X@PJL ENTER LANGUAGE = PCLXL\r\n) HP-PCL XL;2;0\r\n\xC0\x00\xF8\x86\x0C\x1B" "E\x1B%-1\x1B%-12345X\x1B" "E"s,
         {{"uel", ""}, {"pjl", "PCLXL"}, {"foreign_data", "PCLXL data (28 bytes)"}, {"uel", ""}, {"reset", ""}}},
        {"HP-GL: letters of PE data are no instructions", lang::hpgl, "PE<=AB?;PG;",
         {{"drawing", "Polyline encoded"}, {"form_feed", ""}}},
        {"HP-GL: the plotters' device-control sequences", lang::unknown, "\x1B.(\x1B.I81;;17:IN;",
         {{"device_control", "Plotter on"}, {"device_control", "Handshake mode 2"}, {"initialize", ""}}},
        {"HP-GL/2: a reset returns to PCL", lang::pcl, "\x1B%0BIN;\x1B" "E\f",
         {{"enter_hpgl", ""}, {"initialize", ""}, {"reset", ""}, {"form_feed", ""}}},
    };
    // clang-format on
    check_grammar_cases(cases);
    // The page ends the printer sees in the HP-GL/2 case are PCL's again.
    EXPECT_EQ(explained("\x1B%0BIN;\x1B"
                        "E\f",
                        lang::pcl)
                  .back()
                  .language,
              lang::pcl);
}

// However the bytes are cut into pieces, the records are the same, and
// together they cover every byte once.
TEST(explain_decoder, PiecesOfAnySizeGiveTheSameRecords) {
    const struct {
        const char* name;
        std::string bytes;
        // clang-format off
    } streams[] = {
        {"mixed job", mixed_job()},
        {"soft font characters and raster rows", soft_font_and_rows()},
        {"Type 1 font", "\x1B%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\r\n" + type1_then_command()},
        {"PostScript font cut short in its encrypted part", "\x1B%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\r\neexec\n\x01"},
        {"PostScript font after other bytes", "\x1B%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\r\n\f\fRegular 001.000\n/FontName/ def\n"},
        {"PCL sequence of too many values", "\x1B*c" + std::string(32, 'f') + "5"},
        {"PJL line as long as a line is kept, then its line end", "@PJL COMMENT " + std::string(243, 'x') + "\n@PJL\n"},
        {"PostScript data, an inline image and a stream",
         "%!PS\ncurrentfile /ASCII85Decode filter exec\nGa(<%'~>\nBI /F /AHx ID\n0f(>EI %%BeginBinary: 3\n\x04\x1B(\n"
         "<</Length 4>>stream\n(((( endstream showpage\x04"},
        {"PostScript cut by the exit to PJL inside a string", "%!PS\n(unclosed\n\x1B%-12345X@PJL ENTER LANGUAGE=PCL\r\n\x1B" "E"},
        {"PCL sequence going on after its data", "\x1B*b2m5y3v\f\x1B\f2w\f\f0W\x1B*b1w.9v123456789W\x1B" "E"},
        {"a language not read, up to the exit to PJL",
         "\x1B%-12345X@PJL ENTER LANGUAGE=PCLXL\r\n" + random_bytes(4, 500) + "\x1B%-12\x1B%-12345X\x1B" "E"},
        {"operands of a second job", "\x1B%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\r\na b c d e f\x04true  setdostartpage 1 2 3 setdefaulttimeouts"},
        {"immediately evaluated names", "\x1B%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\r\n<< //>> setpagedevice << //Duplex true >> setpagedevice"},
        {"random bytes 1", random_bytes(1, 3000)},
        {"random bytes 2", random_bytes(2, 3000)},
        {"random bytes with escapes", [] {
             std::string s = random_bytes(3, 2000);
             for (size_t i = 0; i < s.size(); i += 7) s[i] = '\x1B';
             return s;
         }()},
    };
    // clang-format on
    for (const auto& s : streams) {
        const std::string whole = fed_in_pieces(s.bytes, s.bytes.size());
        for (size_t piece : {1, 2, 3, 5, 13, 64, 1000})
            EXPECT_EQ(fed_in_pieces(s.bytes, piece), whole) << s.name << ", pieces of " << piece;
        expect_tiling(explained(s.bytes), s.bytes.size(), s.name);
    }
}

TEST(explain_decoder, StreamCutInsideACommandSaysSo) {
    const struct {
        const char* name;
        lang start;
        std::string bytes;
        const char* words;
        // clang-format off
    } cases[] = {
        {"escape byte alone", lang::pcl, "\x1B", "truncated"},
        {"PCL command without its terminator", lang::pcl, "\x1B&l3", "truncated"},
        {"PCL data block", lang::pcl, "\x1B*b100W" + std::string(10, 'x'), "truncated: 17 of 107 bytes"},
        {"last of several raster rows", lang::pcl, "\x1B*b2W..\x1B*b2W..\x1B*b9W...", "Raster graphics: 3 rows (13 bytes) (truncated: 22 of 28 bytes)"},
        {"a raster row alone", lang::pcl, "\x1B*b9W...", "Raster row (9 bytes) (truncated: 8 of 14 bytes)"},
        {"PostScript data of a filter", lang::postscript, "currentfile /ASCII85Decode filter exec\nGa(<", "truncated"},
        {"PCL soft font header", lang::pcl, "\x1B)s64W" + std::string(20, '\0'), "truncated"},
        {"switch sequence", lang::kelm, switch_to(2).substr(0, 50), "truncated: 50 of 93 bytes"},
        {"KELM soft font", lang::kelm, "\x1B=\x40\x00"s + "1\x01" + std::string(20, '\0'), "truncated"},
        {"KELM counted command", lang::kelm, "\x1B[F\x05\x00\x00"s, "truncated"},
        {"PostScript string", lang::postscript, "(never closed", "truncated"},
        {"PostScript font in its encrypted part", lang::postscript,
         "%!PS-AdobeFont-1.0: Cut\n/FontName /Cut def currentfile eexec A5F0", "truncated"},
        {"HP-GL label", lang::hpgl, "LBno end", "truncated"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::vector<explain_record> records = explained(c.bytes, c.start);
        ASSERT_FALSE(records.empty()) << c.name;
        for (const explain_record& r : records)
            EXPECT_FALSE(r.description.empty()) << c.name << "\n" << listing(records);
        EXPECT_TRUE(records.back().truncated) << c.name << "\n" << listing(records);
        EXPECT_NE(explain_line(records.back()).find(c.words), std::string::npos) << c.name << "\n" << listing(records);
        expect_tiling(records, c.bytes.size(), c.name);
    }
    // A whole stream has nothing cut.
    for (const explain_record& r : explained(mixed_job())) EXPECT_FALSE(r.truncated) << r.description;
}

// The password never shows, in words, in the first bytes or in their hex.
TEST(explain_decoder, PasswordIsNeverShown) {
    const std::string password = "Zq7Kx";
    ASSERT_EQ(set_exitserver_password(password.c_str()), 0);
    rebuild_switch_sequences();
    const struct {
        const char* name;
        lang start;
        std::string bytes;
        // clang-format off
    } cases[] = {
        {"switch sequences", lang::postscript, switch_to(1) + switch_to(2) + switch_to(4)},
        {"exit-server prefix", lang::postscript, "\x04serverdict begin " + password + " exitserver statusdict begin \n\r\x04"},
        {"the password first in a job", lang::postscript, "%%Title: x\n" + password + " exitserver\x04"},
        {"Type 1 prologue", lang::postscript, exitserver_prologue() + "\x04"},
        {"start of an unencapsulated job", lang::postscript, "true (" + password + ") startjob\x04"},
        {"change of the password", lang::postscript, "(" + password + ") (new12) setpassword\x04"},
        {"system parameters", lang::postscript, "<< /StartJobPassword (" + password + ") >> setsystemparams\x04"},
        {"exit-server comment", lang::postscript, "%%BeginExitServer: " + password + "\n"},
        {"PJL", lang::unknown, "@PJL JOB PASSWORD=" + password + "\r\n"},
    };
    // clang-format on
    // The hex of every two characters of the password in a row.
    std::vector<std::string> hex;
    for (size_t i = 0; i + 1 < password.size(); ++i) {
        char pair[8];
        std::snprintf(pair, sizeof pair, "%02x%02x", password[i], password[i + 1]);
        hex.push_back(pair);
        std::snprintf(pair, sizeof pair, "%02x %02x", password[i], password[i + 1]);
        hex.push_back(pair);
    }
    for (const auto& c : cases) {
        ASSERT_NE(c.bytes.find(password), std::string::npos) << c.name;
        std::string out;
        explain_decoder d([&](const explain_record& r) { out += explain_line(r) + "\n" + explain_json(r) + "\n"; },
                          c.start);
        d.feed(c.bytes);
        d.finish();
        out += explain_summary(d.totals());
        EXPECT_EQ(out.find(password), std::string::npos) << c.name << "\n" << out;
        for (const std::string& h : hex)
            EXPECT_EQ(out.find(h), std::string::npos) << c.name << ": " << h << "\n" << out;
    }
    reset_switch_sequences();
}

TEST(explain_decoder, SummaryNamesTheFirstCommands) {
    explain_decoder d(nullptr, lang::pcl);
    d.feed("\x1B&l3X\f" + std::string("text") + "\x1B*b2W\x01\x02" +
           "\x1B"
           "E\x1B"
           "E\x1B"
           "E\x1B"
           "E\x1B"
           "E");
    d.finish();
    EXPECT_EQ(explain_summary(d.totals()),
              "27 bytes, 8 commands: Number of copies: 3; Form Feed; Raster row (2 bytes); Reset; Reset; "
              "Reset (+2 more); language PCL; 1 job, 1 page, 4 bytes of text");
    // Of a stream read only in part, the summary says so, and what the reading cut is no truncation.
    EXPECT_EQ(explain_summary(d.totals(), 1000).rfind("1000 bytes (the first 27 read), 8 commands:", 0), 0u);
}

// What the summary counts: languages, jobs, pages, fonts, switches, data.
TEST(explain_decoder, SummaryCountsWhatTheStreamHolds) {
    const std::string pjl = "\x1B%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
    struct counts {
        uint64_t jobs = 0, pages = 0, fonts = 0, mode_switches = 0, data_bytes = 0;
    };
    const struct {
        const char* name;
        lang start;
        std::string bytes;
        counts want;
        // clang-format off
    } cases[] = {
        {"pages of PCL, one job", lang::pcl, "\x1B" "Eone\ftwo\f", {.jobs = 1, .pages = 2}},
        {"PostScript pages by their comments, ended in a procedure", lang::postscript,
         "%!PS\n/p {showpage} def\n%%Page: 1 1\np\n%%Page: 2 2\np\n%%EOF\n\x04", {.jobs = 1, .pages = 2}},
        {"PostScript pages by showpage", lang::postscript, "showpage showpage\x04showpage\x04", {.jobs = 2, .pages = 3}},
        {"jobs between exits to PJL, a job of data", lang::unknown,
         pjl + "showpage\x1B%-12345X@PJL ENTER LANGUAGE=PCLXL\r\nxl data\x1B%-12345X", {.jobs = 2, .pages = 1, .data_bytes = 7}},
        {"fonts and switches", lang::pcl,
         switch_to(1) + "\x1B=\x40\x00"s + "1\x01" + std::string(62, '\0') + switch_to(2) + "\x1B)s64W" + std::string(64, '\0'),
         {.jobs = 2, .fonts = 2, .mode_switches = 2}},
    };
    // clang-format on
    for (const auto& c : cases) {
        explain_decoder d(nullptr, c.start);
        d.feed(c.bytes);
        d.finish();
        const explain_totals& t = d.totals();
        EXPECT_EQ(t.jobs, c.want.jobs) << c.name << "\n" << explain_summary(t);
        EXPECT_EQ(t.pages, c.want.pages) << c.name << "\n" << explain_summary(t);
        EXPECT_EQ(t.fonts, c.want.fonts) << c.name << "\n" << explain_summary(t);
        EXPECT_EQ(t.mode_switches, c.want.mode_switches) << c.name << "\n" << explain_summary(t);
        EXPECT_EQ(t.data_bytes, c.want.data_bytes) << c.name << "\n" << explain_summary(t);
    }
    explain_decoder d(nullptr);
    d.feed(pjl + "showpage\x1B%-12345X@PJL ENTER LANGUAGE = PCLXL\r\n..");
    d.finish();
    EXPECT_EQ(d.totals().languages, (std::vector<std::string>{"PJL", "PS", "PCLXL"}));
}

// Every JSON line is UTF-8 and JSON, whatever bytes of names, labels and
// comments the stream holds.
TEST(explain_decoder, JsonIsAlwaysUtf8) {
    const struct {
        const char* name;
        lang start;
        std::string bytes;
        // clang-format off
    } cases[] = {
        {"HP-GL label terminator", lang::hpgl, "DT\xE9;LBab\xE9;DT\x03;"},
        {"PostScript key and comment", lang::postscript, "<< /\xE9t\xE9 1 >> setpagedevice\n%%Title: \xE9\x81\n%!\xFF\n"},
        {"PostScript font name", lang::postscript, "/FontName /\xC3\x28 def /FontType 3 def definefont"},
        {"PJL line", lang::unknown, "@PJL COMMENT \xE9\xC3\r\n@PJL ENTER LANGUAGE=\xE9\xE9\r\nx"},
        {"PCL soft font name", lang::pcl, "\x1B)s64W" + std::string(48, '\0') + std::string(16, '\xE9')},
        {"random bytes", lang::unknown, random_bytes(5, 4000)},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string out;
        explain_decoder d([&](const explain_record& r) { out += explain_json(r) + "\n"; }, c.start);
        d.feed(c.bytes);
        d.finish();
        out += explain_summary_json(d.totals()) + "\n";
        for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string_view line(out.data() + at, end - at);
            EXPECT_TRUE(is_strict_json(line)) << c.name << ": " << line;
        }
    }
}

// However long a name, a string, a dictionary's value or a label is, the
// decoder holds the same memory.
TEST(explain_decoder, MemoryStaysTheSameWhateverTheLength) {
    constexpr size_t PIECE = 64 * 1024, SHORT = 16, LONG = 256;  // pieces
    const struct {
        const char* name;
        lang start;
        std::string head;
        char fill;
    } cases[] = {
        {"a value inside << >>", lang::postscript, "<< /PageSize ", '['},
        {"a procedure inside << >>", lang::postscript, "<< /BeginPage ", '{'},
        {"a string", lang::postscript, "(", 'x'},
        {"a comment", lang::postscript, "%%Title: ", 'x'},
        {"a name", lang::postscript, "/", 'x'},
        {"an HP-GL label", lang::hpgl, "LB", 'x'},
        {"HP-GL parameters", lang::hpgl, "PD", '1'},
        {"PE data", lang::hpgl, "PE", 'A'},
        {"a language not read", lang::unknown, "@PJL ENTER LANGUAGE=PCLXL\n", 'x'},
    };
    for (const auto& c : cases) {
        explain_decoder d(nullptr, c.start);
        d.feed(c.head);
        const std::string piece(PIECE, c.fill);
        size_t after_short = 0;
        for (size_t i = 0; i < LONG; ++i) {
            d.feed(piece);
            if (i + 1 == SHORT) after_short = in_use();
        }
        const size_t after_long = in_use();
        EXPECT_LT(after_long, after_short + PIECE) << c.name << ": " << after_short << " bytes in use after "
                                                   << SHORT * PIECE << ", " << after_long << " after " << LONG * PIECE;
        d.finish();
    }
}
