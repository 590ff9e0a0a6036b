// printwarden explain over what the menus wrote to an output file, and its
// statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/explain_action.h"
#include "app/startup.h"
#include "fonts/font_files.h"
#include "platform/keys.h"
#include "state/prev_file.h"
#include "support/text_lines.h"
#include "support/harness.h"
#include "support/menu_rows.h"

namespace {

// A KELM soft font whose byte count covers the whole file.
std::string kelm_font_file() {
    std::string s = font_files::kelm_font(font_files::kelm{});
    s[2] = static_cast<char>((s.size() - 4) & 0xFF);
    s[3] = static_cast<char>((s.size() - 4) >> 8);
    return s;
}

// "prev.dat" of a printer in `mode` whose port is the output file
// "out.prn", with the KELM and Type 1 font folders.
std::string prev_dat(int mode, const std::string& kelm, const std::string& type1) {
    reset_all_state();
    prev_file p;
    p.name = "out.prn";
    p.flags = static_cast<uint8_t>(mode | 0x10 | 0x40 | 0x80);
    p.paths[0] = prev_file::path_field(kelm);
    p.paths[1] = prev_file::path_field(type1);
    return p.bytes();
}

// `printwarden explain ARGS`, its options read by the command line.
int explain(harness& h, std::vector<std::string> args) {
    args.insert(args.begin(), {h.program_path(), "explain"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    h.io.out.clear();
    h.io.err.clear();
    reset_explain_options();
    try {
        command_line line = read_command_line(static_cast<int>(args.size()), argv.data());
        return line.form->run(line.argc(), line.argv());
    } catch (const program_ended& e) {
        return e.status;
    }
}

bool has_line(const std::string& text, const std::vector<std::string>& words) {
    for (const std::string& line : lines_of(text)) {
        bool all = true;
        for (const std::string& w : words) all = all && line.find(w) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace

// "Set Number of Copies" to 3 in HP mode, a switch to KELM and a KELM soft
// font download, all into the output file, as a new user would do it.
TEST(ExplainAction, NamesWhatTheMenusSent) {
    harness h;
    std::filesystem::create_directories(h.dir / "kelm");
    h.write_file("kelm/courier.dlf", kelm_font_file());
    h.write_file("prev.dat", prev_dat(2, h.path("kelm"), ""));
    for (int key : {KEY_ENTER, row_key(W_HP_MENU, "Set Number of Copies"), int{'3'}, KEY_ENTER,
                    row_key(W_HP_MENU, "Switch to ORV KELM mode"), row_key(W_KELM_MENU, "Download Fonts"), KEY_SPACE,
                    KEY_ENTER, KEY_ESC, KEY_ESC})
        h.io.press(key);
    ASSERT_EQ(h.run(), 0);
    ASSERT_FALSE(h.port_bytes().empty());
    ASSERT_EQ(explain(h, {h.path("out.prn")}), EXIT_DONE) << h.io.err;
    EXPECT_TRUE(has_line(h.io.out, {"PCL", "copies", "3"})) << h.io.out;
    EXPECT_TRUE(has_line(h.io.out, {"KELM", "Switch to ORV KELM mode"})) << h.io.out;
    EXPECT_TRUE(has_line(h.io.out, {"KELM", "\"Courier\"", "ID 1"})) << h.io.out;
    EXPECT_EQ(h.io.out.find("data ("), std::string::npos) << h.io.out;
}

// The password of a PASSWORD line reaches the printer and never the output.
TEST(ExplainAction, PasswordOfTheCommandFileNeverShows) {
    const std::string password = "Zq7Kx";
    harness h;
    std::filesystem::create_directories(h.dir / "type1");
    h.write_file("type1/test.pfb", font_files::type1_font("Test Sans Regular"));
    h.write_file("default.cds", "PASSWORD " + password + "\n");
    h.write_file("prev.dat", prev_dat(4, "", h.path("type1")));
    // PostScript defaults, a Type 1 download and the switch to HP by way of KELM.
    for (int key :
         {KEY_ENTER, row_key(W_PS_MENU, "Set Defaults"), KEY_ENTER, row_key(W_PS_MENU, "Download Adobe Type 1 Fonts"),
          KEY_SPACE, KEY_ENTER, row_key(W_PS_MENU, "Switch to HP mode"), KEY_ESC, KEY_ESC})
        h.io.press(key);
    ASSERT_EQ(h.run(), 0);
    const std::string sent = h.port_bytes();
    ASSERT_NE(sent.find(password), std::string::npos);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{h.path("out.prn")}, std::vector<std::string>{"--json", h.path("out.prn")}}) {
        ASSERT_EQ(explain(h, args), EXIT_DONE);
        EXPECT_EQ(h.io.out.find(password), std::string::npos) << h.io.out;
        EXPECT_EQ(h.io.out.find("5a71"), std::string::npos) << h.io.out;
        EXPECT_EQ(h.io.out.find("5a 71"), std::string::npos) << h.io.out;
        EXPECT_TRUE(h.io.out.find("Type 1 font \\\"Test Sans Regular\\\" downloaded") != std::string::npos ||
                    h.io.out.find("Type 1 font \"Test Sans Regular\" downloaded") != std::string::npos)
            << h.io.out;
    }
}

TEST(ExplainAction, StatusAndOutputOfEachCommandLine) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;  // in standard output
        const char* err;  // standard error begins with it
        // clang-format off
    } cases[] = {
        {{"job.prn"}, EXIT_DONE, "PCL    ESC&l3X       Number of copies: 3", ""},
        {{"--json", "job.prn"}, EXIT_DONE, "\"command\":\"copies\",\"sequence\":\"ESC&l3X\",\"description\":\"Number of copies: 3\"", ""},
        {{"--mode", "HP", "ff.prn"}, EXIT_DONE, "PCL                  Form Feed", ""},
        {{"--mode=plotter", "pg.prn"}, EXIT_DONE, "HP-GL  PG;           Form Feed", ""},
        {{"ff.prn", "--json"}, EXIT_DONE, "\"command\":\"form_feed\"", ""},
        {{"ff.prn"}, EXIT_DONE, "-                    Form Feed", ""},
        {{"--", "-x.prn"}, EXIT_DONE, "PCL    ESC E         Reset", ""},
        {{"empty.prn"}, EXIT_DONE, "Summary: 0 bytes", ""},
        {{"missing.prn"}, EXIT_FAILED, "", "printwarden: Unable to open the file: missing.prn"},
        {{"."}, EXIT_FAILED, "", "printwarden: Unable to open the file: ."},
        {{"--bogus", "job.prn"}, EXIT_USAGE, "", "printwarden: unknown option --bogus"},
        {{"--mode", "none", "job.prn"}, EXIT_USAGE, "", "printwarden: --mode: not a mode"},
        {{"--mode"}, EXIT_USAGE, "", "printwarden: --mode needs a MODE"},
        {{"job.prn", "ff.prn"}, EXIT_USAGE, "", "printwarden: explain takes one file"},
    };
    // clang-format on
    harness h;
    h.write_file("job.prn", "\x1B&l3X");
    h.write_file("ff.prn", "\f");
    h.write_file("pg.prn", "PG;");
    h.write_file("-x.prn",
                 "\x1B"
                 "E");
    h.write_file("empty.prn", "");
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& a : c.args) name += a + " ";
        EXPECT_EQ(explain(h, c.args), c.status) << name << h.io.err;
        if (*c.out) {
            EXPECT_NE(h.io.out.find(c.out), std::string::npos) << name << "\n" << h.io.out;
        } else {
            EXPECT_EQ(h.io.out, "") << name;
        }
        EXPECT_EQ(h.io.err.rfind(c.err, 0), 0u) << name << "\n" << h.io.err;
    }
}

// The last line sums the stream up, the last JSON object too.
TEST(ExplainAction, SummaryEndsTheOutput) {
    harness h;
    const std::string job =
        "\x1B%-12345X@PJL ENTER LANGUAGE=PCL\r\n\x1B"
        "E\x1B&l2Xpage one\fpage two\f\x1B%-12345X";
    h.write_file("job.prn", job);
    ASSERT_EQ(explain(h, {"job.prn"}), EXIT_DONE);
    const std::vector<std::string> lines = lines_of(h.io.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Summary: " + std::to_string(job.size()) +
                                " bytes, 9 records, 7 commands; languages PJL, PCL; 1 job, 2 pages, 0 fonts defined, "
                                "0 mode switches, 16 bytes of text, 0 bytes of data")
        << h.io.out;
    ASSERT_EQ(explain(h, {"--json", "job.prn"}), EXIT_DONE);
    EXPECT_TRUE(has_line(h.io.out, {"{\"summary\":{\"bytes\":" + std::to_string(job.size()),
                                    "\"languages\":[\"PJL\",\"PCL\"]", "\"jobs\":1,\"pages\":2,"}))
        << h.io.out;
}
