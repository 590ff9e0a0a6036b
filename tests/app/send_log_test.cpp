// The log of what was sent: a whole line per action, appended, never the
// PostScript password; off unless asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/keys.h"
#include "state/prev_file.h"
#include "support/harness.h"
#include "support/menu_rows.h"

namespace {

const std::regex LINE(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d{4}\t[^\t\n]+\t[^\t\n]+\t[^\t\n]+\n)");

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end + 1 - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

TEST(SendLog, ALinePerActionWithItsTimeNamePortAndSummary) {
    // Longer than the part of an action the summary reads.
    const std::string long_file =
        "\x1B"
        "E" +
        std::string(1 << 20, 'x') + "\f";
    const struct {
        const char* what;
        int mode;
        std::string command_file;
        std::vector<std::string> args;
        std::vector<int> keys;
        std::vector<std::string> tails;  // each line's end, after the time
    } cases[] = {
        {"--log, send",
         2,
         "",
         {"--log", "sent.log", "send", "HP", "Form Feed"},
         {},
         {"\tForm Feed\tout.prn\t1 byte, 1 command: Form Feed; language PCL; 1 job, 1 page\n"}},
        {"a log line, two rows in the menus",
         2,
         "log sent.log\n",
         {},
         {KEY_ENTER, row_key(W_HP_MENU, "Form Feed"), row_key(W_HP_MENU, "Form Feed"), KEY_ESC, KEY_ESC},
         {"\tForm Feed\tout.prn\t1 byte, 1 command: Form Feed; language PCL; 1 job, 1 page\n",
          "\tForm Feed\tout.prn\t1 byte, 1 command: Form Feed; language PCL; 1 job, 1 page\n"}},
        {"--log in place of the command file's",
         2,
         "log other.log\n",
         {"--log", "sent.log", "print", "doc.txt"},
         {},
         {"\tdoc.txt\tout.prn\t7 bytes, 1 command: Form Feed; language PCL; 1 job, 1 page, 6 bytes of text\n"}},
        {"a long file: its summary reads its beginning",
         2,
         "",
         {"--log", "sent.log", "print", "long.txt"},
         {},
         {"\tlong.txt\tout.prn\t" + std::to_string(long_file.size()) +
          " bytes (the first 65536 read), 1 command: Reset; language PCL; 1 job, 65534 bytes of text\n"}},
        {"an action whose job has no title: its words",
         2,
         "",
         {"--log", "sent.log", "modeswitch", "KELM"},
         {},
         {"\tmodeswitch KELM\tout.prn\t93 bytes, 1 command: Switch to ORV KELM mode (PostScript password hidden); "
          "language KELM; 1 mode switch\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        h.write_file("prev.dat", prev_in_mode(c.mode));
        h.write_file("doc.txt", "a page\f");
        h.write_file("long.txt", long_file);
        if (!c.command_file.empty()) h.write_file("default.cds", c.command_file);
        h.write_file("sent.log", "an earlier line\n");
        for (int k : c.keys) h.io.press(k);
        EXPECT_EQ(h.run(c.args), 0) << h.io.err;
        const std::vector<std::string> lines = lines_of(h.read_file("sent.log"));
        ASSERT_EQ(lines.size(), c.tails.size() + 1) << h.read_file("sent.log");
        EXPECT_EQ(lines[0], "an earlier line\n");
        for (size_t i = 0; i < c.tails.size(); ++i) {
            const std::string& line = lines[i + 1];
            EXPECT_TRUE(std::regex_match(line, LINE)) << line;
            EXPECT_EQ(line.substr(line.find('\t')), c.tails[i]);
        }
        EXPECT_FALSE(std::filesystem::exists(h.path("other.log")));
    }
}

TEST(SendLog, NeverThePasswordNorADryRun) {
    harness h;
    h.write_file("prev.dat", prev_in_mode(1));
    h.write_file("default.cds", "PASSWORD Zq7Kx\n");
    EXPECT_EQ(h.run({"--log", "sent.log", "modeswitch", "PS"}), 0) << h.io.err;
    ASSERT_NE(h.port_bytes().find("Zq7Kx"), std::string::npos);
    const std::string log = h.read_file("sent.log");
    EXPECT_NE(log.find("Switch to PostScript mode (PostScript password hidden)"), std::string::npos) << log;
    EXPECT_EQ(log.find("Zq7Kx"), std::string::npos) << log;
    std::filesystem::remove(h.path("sent.log"));
    EXPECT_EQ(h.run({"-n", "--log", "sent.log", "modeswitch", "HP"}), 0) << h.io.err;
    EXPECT_FALSE(std::filesystem::exists(h.path("sent.log")));
}
