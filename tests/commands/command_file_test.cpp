#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "commands/command_file.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "ui/window_table.h"

namespace {

struct file_fixture : ::testing::Test {
    harness h;
    void build_with(const std::string& file) {
        h.write_file("default.cds", file);
        program_files.dir = h.dir.string() + "/";
        build_command_menus("default.cds");
    }
};

std::string padded(const std::string& s) { return s + std::string(COMMAND_LABEL_WIDTH - s.size(), ' '); }

std::string entry_bytes(const command_entry& e) {
    return std::string(reinterpret_cast<const char*>(e.bytes), static_cast<size_t>(e.count));
}

std::string values_line(int from, int to) {
    std::string s;
    for (int v = from; v <= to; ++v) s += (v > from ? "," : "") + std::to_string(v);
    return s;
}

struct expected_row {
    std::string label;
    uint16_t kind;
    std::string payload;  // bytes sent, or the file name of a send-file row
};

struct line_case {
    std::string line;
    std::optional<expected_row> row;  // the one row it adds to the HP menu
};

std::vector<line_case> line_cases() {
    std::string fifty;
    for (int v = 1; v <= 50; ++v) fifty += static_cast<char>(v);
    std::string label48(48, 'L');
    std::string label48_utf8;  // 48 characters in 96 bytes
    for (int i = 0; i < 48; ++i) label48_utf8 += "\xC3\xBC";
    return {
        {"HP Two copies;27,38,108,50,88\n", expected_row{"Two copies", 0x0082, "\x1B\x26\x6C\x32\x58"}},
        {"ANY Setup page;SETUP.PRN\n", expected_row{"Setup page", 0x4080, "SETUP.PRN"}},
        {"HP Reset page;27,69,\n", expected_row{"Reset page", 0x0082, "\x1B\x45"}},
        {"HP X;27,,69\n", expected_row{"X", 0x0082, "\x1B"}},
        {"HP X;27,0,69\n", expected_row{"X", 0x0082, std::string("\x1B\x00\x45", 3)}},
        {"HP X;27,0 ,69\n", std::nullopt},
        {"HP X;27,abc\n", std::nullopt},
        {"HP X;27,0x1B\n", std::nullopt},
        {"HP X;27,+0\n", std::nullopt},
        {"HP X;    \n", std::nullopt},
        {"HP X;\n", std::nullopt},
        {"HP X\n", std::nullopt},
        {"HP ;27\n", std::nullopt},
        {"hp X;27\n", std::nullopt},
        {"HPX;27\n", std::nullopt},
        {"HP\n", std::nullopt},
        {"\n", std::nullopt},
        {" HP X;27\n", expected_row{" X", 0x0082, "\x1B"}},
        {"HP\tX;27\n", expected_row{"X", 0x0082, "\x1B"}},
        {"HP   Indented;27\n", expected_row{"  Indented", 0x0082, "\x1B"}},
        {"% HP X;27\n", std::nullopt},
        {"HP X;123.PRN\n", expected_row{"X", 0x0082, "\x7B"}},
        {"HP X;" + values_line(1, 60) + "\n", expected_row{"X", 0x0082, fifty}},
        {"HP X;300,-1, 69,27abc\n", expected_row{"X", 0x0082, "\x2C\xFF\x45\x1B"}},
        {"HP X;256,1\n", expected_row{"X", 0x0082, std::string("\x00\x01", 2)}},
        {"HP X;1000000000000000000000,7\n", expected_row{"X", 0x0082, std::string("\x00\x07", 2)}},
        {"HP X;0\n", expected_row{"X", 0x0082, std::string(1, '\0')}},
        {"HP X;  000,12\n", expected_row{"X", 0x0082, std::string("\x00\x0C", 2)}},
        {"HP X;1,2;3\n", expected_row{"X", 0x0082, "\x01\x02"}},
        {"HP X;27", expected_row{"X", 0x0082, "\x1B"}},  // last line without a newline
        {"HP X;27,0\r\n", expected_row{"X", 0x0082, std::string("\x1B\x00", 2)}},
        {"HP Page;sub/PAGE.PRN\r\n", expected_row{"Page", 0x4082, "sub/PAGE.PRN"}},
        {"HP Page;PAGE.PRN and more\n", expected_row{"Page", 0x4082, "PAGE.PRN"}},
        {"HP Minus;-1\n", expected_row{"Minus", 0x4082, "-1"}},
        {"HP " + label48 + ";1\n", expected_row{label48, 0x0082, "\x01"}},
        {"HP " + label48 + "L;1\n", std::nullopt},
        {"KELM X;27\n", std::nullopt},
        {"POSTSCRIPT X;27\n", std::nullopt},
        // A UTF-8 label shows in code page 437; the bytes a row sends stay.
        {"HP Caf\xC3\xA9;65\n", expected_row{"Caf\x82", 0x0082, "\x41"}},
        {"HP Caf\xC3\xA9;caf\xC3\xA9.prn\n", expected_row{"Caf\x82", 0x4082, "caf\xC3\xA9.prn"}},
        {"HP Stra\xC3\x9F\xE2\x94\x80\xE2\x82\xAC;65\n", expected_row{"Stra\xE1\xC4?", 0x0082, "\x41"}},
        {"HP " + label48_utf8 + ";1\n", expected_row{std::string(48, '\x81'), 0x0082, "\x01"}},
        {"HP " + label48_utf8 + "\xC3\xBC;1\n", std::nullopt},
        // Not UTF-8: the bytes as they are, the length counted in bytes.
        {"HP Caf\x82;65\n", expected_row{"Caf\x82", 0x0082, "\x41"}},
        {"HP \xC3" + std::string(47, 'L') + ";1\n", expected_row{"\xC3" + std::string(47, 'L'), 0x0082, "\x01"}},
    };
}

}  // namespace

TEST_F(file_fixture, LinesOfTheCommandFile) {
    for (const line_case& c : line_cases()) {
        SCOPED_TRACE(c.line);
        reset_command_menus();
        build_with(c.line);
        const command_menu& hp = command_menus[W_HP_MENU];
        ASSERT_EQ(hp.custom_count, c.row ? 1 : 0);
        ASSERT_EQ(hp.item_count, menu_builtin_count(W_HP_MENU) + hp.custom_count);
        if (!c.row) continue;
        const command_entry& e = menu_entry(W_HP_MENU, menu_builtin_count(W_HP_MENU));
        EXPECT_EQ(std::string(menu_label(W_HP_MENU, menu_builtin_count(W_HP_MENU))), padded(c.row->label));
        EXPECT_EQ(e.kind, c.row->kind);
        if (kind_class(e.kind) == KIND_SEND_FILE) {
            EXPECT_STREQ(entry_file_name(e), c.row->payload.c_str());
        } else {
            EXPECT_EQ(entry_bytes(e), c.row->payload);
        }
    }
}

TEST_F(file_fixture, AnyLineGoesToEveryMenuWithOneBuffer) {
    build_with("ANY CR LF;13,10\nANY Setup page;SETUP.PRN\n");
    const int kelm = menu_builtin_count(W_KELM_MENU);
    const uint8_t* bytes = menu_entry(W_KELM_MENU, kelm).bytes;
    const uint8_t* name = menu_entry(W_KELM_MENU, kelm + 1).bytes;
    for (const mode_traits& m : mode_table) {
        const window_id menu = m.menu;
        const int builtin = menu_builtin_count(menu);
        SCOPED_TRACE(menu);
        EXPECT_EQ(command_menus[menu].custom_count, 2);
        EXPECT_EQ(window_table[menu].item_count, builtin + 2);
        const command_entry& crlf = menu_entry(menu, builtin);
        EXPECT_EQ(crlf.kind, 0x0080);
        EXPECT_EQ(crlf.count, 2);
        EXPECT_EQ(crlf.bytes, bytes);
        EXPECT_EQ(entry_bytes(crlf), "\r\n");
        const command_entry& setup = menu_entry(menu, builtin + 1);
        EXPECT_EQ(setup.kind, 0x4080);
        EXPECT_EQ(setup.bytes, name);
        EXPECT_STREQ(entry_file_name(setup), "SETUP.PRN");
        EXPECT_EQ(std::string(menu_label(menu, builtin + 1)), padded("Setup page"));
    }
    EXPECT_EQ(command_file_memory.buffers.size(), 2u);
}

TEST_F(file_fixture, ModeLinesAndAnyLinesInterleaveInFileOrder) {
    build_with(
        "% sample\n"
        "HP A;1\n"
        "ANY B;2\n"
        "bad line\n"
        "HP C;3\n"
        "KELM D;4\n"
        "ORVGL E;5\n"
        "POSTSCRIPT F;6\n");
    auto labels = [](window_id menu) {
        std::vector<std::string> out;
        for (int r = menu_builtin_count(menu); r < command_menus[menu].item_count; ++r)
            out.push_back(std::string(menu_label(menu, r)).substr(0, 1));
        return out;
    };
    EXPECT_EQ(labels(W_KELM_MENU), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(labels(W_HP_MENU), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(labels(W_PLOTTER_MENU), (std::vector<std::string>{"B", "E"}));
    EXPECT_EQ(labels(W_PS_MENU), (std::vector<std::string>{"B", "F"}));
    EXPECT_EQ(menu_entry(W_PLOTTER_MENU, menu_builtin_count(W_PLOTTER_MENU) + 1).kind, 0x0083);
    EXPECT_EQ(menu_entry(W_PS_MENU, menu_builtin_count(W_PS_MENU) + 1).kind, 0x0084);
    EXPECT_EQ(menu_entry(W_KELM_MENU, menu_builtin_count(W_KELM_MENU) + 1).kind, 0x0081);
}

TEST_F(file_fixture, CountingPassAgreesWithTheFillingPass) {
    std::string file;
    for (int i = 0; i < 40; ++i) {
        file += (i % 3 == 0 ? "ANY" : i % 3 == 1 ? "HP" : "ORVGL");
        file += " Row " + std::to_string(i) + (i % 5 == 0 ? ";FILE.PRN\n" : ";1,2,3\n");
        file += "HP broken;27,abc\n";
    }
    h.write_file("default.cds", file);
    std::string path = h.path("default.cds");
    ASSERT_EQ(read_command_file(path.c_str(), COUNT_PASS), 1);
    int counted[W_PS_MENU + 1];
    for (window_id m : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU}) counted[m] = command_menus[m].custom_count;
    EXPECT_EQ(counted[W_HP_MENU], 27);
    EXPECT_EQ(counted[W_PLOTTER_MENU], 27);
    EXPECT_EQ(counted[W_KELM_MENU], 14);
    EXPECT_TRUE(command_file_memory.buffers.empty());  // counting stores nothing
    for (const mode_traits& m : mode_table) build_command_menu(m.menu);
    read_command_file(path.c_str(), FILL_PASS);
    for (window_id m : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU}) {
        EXPECT_EQ(command_menus[m].custom_count, counted[m]);
        EXPECT_EQ(command_menus[m].item_count, menu_builtin_count(m) + counted[m]);
        // The last row is a filled one.
        EXPECT_NE(menu_entry(m, command_menus[m].item_count - 1).kind & KIND_FROM_FILE, 0);
    }
}

TEST_F(file_fixture, FillingPassNeverWritesPastTheCountedRows) {
    h.write_file("default.cds", "HP A;1\n");
    std::string path = h.path("default.cds");
    read_command_file(path.c_str(), COUNT_PASS);
    build_command_menu(W_HP_MENU);
    h.write_file("default.cds", "HP A;1\nHP B;2\nHP C;3\n");  // changed between the passes
    read_command_file(path.c_str(), FILL_PASS);
    EXPECT_EQ(command_menus[W_HP_MENU].item_count, menu_builtin_count(W_HP_MENU) + 1);
    EXPECT_EQ(command_menus[W_HP_MENU].custom_count, 1);
    EXPECT_EQ(command_file_memory.buffers.size(), 1u);
}

TEST_F(file_fixture, LongLinesAreReadInPiecesOfAtMost254) {
    std::string line1 = "HP A;1" + std::string(248, ' ') + "HP B;2\n";  // 254 + the rest
    std::string line2 = "HP " + std::string(252, 'x') + ";3\n";         // the piece holds no ";"
    std::string line3 = std::string(254, 'y') + "KELM C;4\n";
    build_with(line1 + line2 + line3);
    const command_menu& hp = command_menus[W_HP_MENU];
    ASSERT_EQ(hp.custom_count, 2);
    const int first = menu_builtin_count(W_HP_MENU);
    EXPECT_EQ(std::string(menu_label(W_HP_MENU, first)), padded("A"));
    EXPECT_EQ(entry_bytes(menu_entry(W_HP_MENU, first)), "\x01");
    EXPECT_EQ(std::string(menu_label(W_HP_MENU, first + 1)), padded("B"));
    EXPECT_EQ(command_menus[W_KELM_MENU].custom_count, 1);
}

TEST_F(file_fixture, MissingFileLeavesTheBuiltInRows) {
    program_files.dir = h.dir.string() + "/";
    EXPECT_EQ(read_command_file(h.path("none.cds").c_str(), COUNT_PASS), 0);
    EXPECT_EQ(read_command_file(h.dir.string().c_str(), COUNT_PASS), 0);  // a folder
    build_command_menus("none.cds");
    for (const mode_traits& m : mode_table) EXPECT_EQ(command_menus[m.menu].item_count, menu_builtin_count(m.menu));
}

TEST_F(file_fixture, WhereTheFileIsLookedFor) {
    std::filesystem::create_directories(h.dir / "sub");
    h.write_file("sub/x.cds", "HP Sub;1\n");
    h.write_file("abs.cds", "HP Abs;1\n");
    // A name with a folder part still goes behind the program's folder.
    program_files.dir = h.dir.string() + "/";
    build_command_menus("sub/x.cds");
    EXPECT_EQ(std::string(menu_label(W_HP_MENU, menu_builtin_count(W_HP_MENU))).substr(0, 3), "Sub");
    // An absolute path is used as it stands.
    reset_command_menus();
    program_files.dir = "/nonexistent/";
    build_command_menus(h.path("abs.cds").c_str());
    EXPECT_EQ(std::string(menu_label(W_HP_MENU, menu_builtin_count(W_HP_MENU))).substr(0, 3), "Abs");
}

TEST_F(file_fixture, ReserveIsNeededOnlyWhenTheFileOpens) {
    h.io.memory = COMMAND_FILE_RESERVE - 1;
    program_files.dir = h.dir.string() + "/";
    build_command_menus("default.cds");  // no file: no reserve needed
    EXPECT_EQ(command_menus[W_HP_MENU].item_count, menu_builtin_count(W_HP_MENU));

    h.io.memory = COMMAND_FILE_RESERVE;
    build_with("% only a comment\n");
    EXPECT_EQ(command_menus[W_HP_MENU].item_count, menu_builtin_count(W_HP_MENU));
}

TEST_F(file_fixture, TooLittleMemoryWhileReadingEndsTheProgram) {
    struct {
        uint64_t memory;
        const char* file;
    } cases[] = {
        {COMMAND_FILE_RESERVE - 1, "% only a comment\n"},
        {COMMAND_FILE_RESERVE, "HP X;1\n"},  // the byte buffer must leave the reserve
        {COMMAND_FILE_RESERVE + 5, "HP X;LONGNAME.PRN\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        reset_command_menus();
        h.io.memory = c.memory;
        h.io.press(KEY_ENTER);
        EXPECT_THROW(build_with(c.file), program_ended);
    }
}

TEST_F(file_fixture, FreeMemoryIsAskedPerReadNotPerLine) {
    auto queries = [&](int lines) {
        std::string file;
        for (int i = 0; i < lines; ++i) file += i % 2 ? "ANY X;1,2\n" : "HP Y;FILE.PRN\n";
        reset_command_menus();
        h.io.memory_queries = 0;
        build_with(file);
        return h.io.memory_queries;
    };
    const int few = queries(2);
    EXPECT_EQ(queries(400), few);
    EXPECT_EQ(command_menus[W_HP_MENU].custom_count, 400);
    // What the rows take still counts against the memory found at the start.
    reset_command_menus();
    h.io.memory = COMMAND_FILE_RESERVE + 4;
    h.io.press(KEY_ENTER);
    EXPECT_THROW(build_with("HP X;1,2\nHP Y;3,4,5\n"), program_ended);
}

TEST_F(file_fixture, MenuRowsStopAtWhatTheItemCountHolds) {
    std::string file;
    file.reserve(70000 * 8);
    for (int i = 0; i < 65600; ++i) file += "HP X;1\n";
    file += "ANY Last;2\n";
    build_with(file);
    EXPECT_EQ(command_menus[W_HP_MENU].item_count, MAX_MENU_ROWS);
    EXPECT_EQ(command_menus[W_HP_MENU].custom_count, MAX_MENU_ROWS - menu_builtin_count(W_HP_MENU));
    EXPECT_EQ(window_table[W_HP_MENU].item_count, MAX_MENU_ROWS);
    EXPECT_EQ(entry_bytes(menu_entry(W_HP_MENU, MAX_MENU_ROWS - 1)), "\x01");
    // The other menus still take the line.
    EXPECT_EQ(command_menus[W_KELM_MENU].custom_count, 1);
    EXPECT_EQ(entry_bytes(menu_entry(W_KELM_MENU, menu_builtin_count(W_KELM_MENU))), "\x02");
}

TEST(CommandFileParts, WrittenZeroTokens) {
    struct {
        const char* token;
        int zero;
        // clang-format off
    } cases[] = {
        {"0", 1}, {"000", 1}, {"   0", 1}, {"", 0},   {" ", 0},    {"0 ", 0},  {"+0", 0},
        {"-0", 0}, {"0x1B", 0}, {"00a", 0}, {"\t0", 0}, {"abc", 0}, {"1", 0},
    };
    // clang-format on
    for (auto& c : cases) EXPECT_EQ(is_zero_token(c.token), c.zero) << '"' << c.token << '"';
}

TEST(CommandFileParts, KeywordsAndLabelOffsets) {
    struct {
        const char* line;
        int mode;  // the keyword's mode code, -1 for none
        int offset;
        // clang-format off
    } cases[] = {
        {"ANY x", 0, 4},       {"KELM x", 1, 5},  {"HP x", 2, 3},   {"ORVGL x", 3, 6},
        {"POSTSCRIPT x", 4, 11}, {"  HP x", 2, 3}, {"Hp x", -1, 0}, {"HPGL x", -1, 0},
        {"", -1, 0},           {"   \n", -1, 0},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        char keyword[KEYWORD_BUFFER];
        int offset = 0;
        EXPECT_EQ(parse_mode_keyword(c.line, keyword, &offset), c.mode);
        EXPECT_EQ(offset, c.offset);
        if (c.mode < 0) {
            EXPECT_STREQ(keyword, "");
        }
    }
}

TEST(CommandFileParts, PayloadResults) {
    uint16_t values[MAX_COMMAND_BYTES];
    char name[FILE_NAME_BUFFER];
    EXPECT_EQ(parse_command_bytes(";27,300", values, name), 2);
    EXPECT_EQ(values[1], 300);  // the low byte is taken when the row is stored
    EXPECT_EQ(parse_command_bytes("; A.PRN", values, name), PAYLOAD_FILE_NAME);
    EXPECT_STREQ(name, "A.PRN");
    EXPECT_EQ(parse_command_bytes(";  \n", values, name), PAYLOAD_EMPTY);
    EXPECT_EQ(parse_command_bytes(";1,x", values, name), PAYLOAD_INVALID);
    // Longer than any line of the file: refused, never cut.
    EXPECT_EQ(parse_command_bytes((";" + std::string(301, 'n')).c_str(), values, name), PAYLOAD_INVALID);
    EXPECT_EQ(parse_command_bytes((";" + std::string(300, 'n')).c_str(), values, name), PAYLOAD_FILE_NAME);
    EXPECT_EQ(parse_command_bytes((";1," + std::string(301, '2')).c_str(), values, name), PAYLOAD_INVALID);
}

TEST(CommandFileParts, LabelNeedsItsSemicolon) {
    char label[COMMAND_LABEL_SLOT];
    int offset = 3;
    EXPECT_EQ(parse_command_label("Two copies;27", label, &offset), 10);
    EXPECT_STREQ(label, "Two copies");
    EXPECT_EQ(offset, 13);
    offset = 3;
    EXPECT_EQ(parse_command_label("no semicolon", label, &offset), 0);
    EXPECT_STREQ(label, "");
    EXPECT_EQ(parse_command_label(";27", label, &offset), 0);
}

TEST(CommandFileSample, EveryRowOfTheShippedFileIsAccepted) {
    harness h;
    std::string path = std::string(PRINTWARDEN_SOURCE_DIR) + "/data/default.cds";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    int expected[W_PS_MENU + 1] = {};
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '%') continue;
        std::string word = line.substr(0, line.find(' '));
        int mode = word == "ANY" ? 0 : word == "KELM" ? 1 : word == "HP" ? 2 : word == "ORVGL" ? 3 : 4;
        for (window_id m : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU})
            if (mode == 0 || mode_of_menu(m) == mode) ++expected[m];
    }
    build_command_menus(path.c_str());
    for (window_id m : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU}) {
        EXPECT_GT(expected[m], 1);
        EXPECT_EQ(command_menus[m].custom_count, expected[m]) << m;
    }
    EXPECT_STREQ(exitserver_password(), "0");
}

TEST(CommandFileRows, SelectedInTheirMenu) {
    struct {
        emulation_mode mode;  // recorded mode of the printer
        int menu;             // main-menu item of the command menu opened
        int file_row;         // row picked: the file's first in that menu, or the second
        std::string sent;
        int bells;
    } cases[] = {
        {MODE_HP, 2, 0, "\x1B&l2X", 0},      // HP Two copies in HP mode
        {MODE_KELM, 2, 0, "", 1},            // the same row in KELM mode: error 104
        {MODE_KELM, 1, 0, "setup page", 0},  // the ANY file row, every menu and mode
        {MODE_HP, 2, 1, "setup page", 0},
        {MODE_PLOTTER, 3, 0, "setup page", 0},
        {MODE_POSTSCRIPT, 4, 0, "setup page", 0},
        {MODE_HP, 4, 0, "setup page", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.file_row) + " in menu " + std::to_string(c.menu));
        // The file's rows come behind the built-in ones.
        const int key = row_key(menu_builtin_count(mode_table[c.menu - 1].menu) + c.file_row);
        harness h;
        h.use_output_file();
        h.write_file("default.cds", "HP Two copies;27,38,108,50,88\nANY Setup page;SETUP.PRN\n");
        h.write_file("SETUP.PRN", "setup page");
        printer_mode.current_mode = c.mode;
        h.io.press(KEY_DOWN, c.menu - 1).press(KEY_ENTER).press(key);
        if (c.bells) h.io.press(KEY_ENTER);
        h.run();
        EXPECT_EQ(h.port_bytes(), c.sent);
        EXPECT_EQ(h.io.bells, c.bells);
    }
}

// A command file that never ends (a device, a pipe whose writer goes on)
// is read as far as the limit and gives the rows so far; one that keeps the
// start-up waiting still ends at Ctrl-C.
TEST_F(file_fixture, ACommandFileThatNeverEndsStopsAtTheLimit) {
    std::string text;
    ASSERT_TRUE(read_command_text("/dev/zero", text));
    EXPECT_EQ(text.size(), COMMAND_FILE_LIMIT);

    ASSERT_EQ(mkfifo(h.path("rows.cds").c_str(), 0600), 0);
    std::thread writer([&] {
        int fd = ::open(h.path("rows.cds").c_str(), O_WRONLY);
        const std::string row = "HP Row;1\n";
        std::string rows;
        for (int i = 0; i < 4096; ++i) rows += row;
        while (::write(fd, rows.data(), rows.size()) > 0) {
        }
        ::close(fd);  // the reader has gone
    });
    install_critical_error_handler();
    program_files.dir = h.dir.string() + "/";
    build_command_menus("rows.cds");
    writer.join();
    EXPECT_EQ(command_menus[W_HP_MENU].item_count, MAX_MENU_ROWS);
    EXPECT_EQ(std::string(menu_label(W_HP_MENU, MAX_MENU_ROWS - 1)), padded("Row"));

    ASSERT_EQ(mkfifo(h.path("silent.cds").c_str(), 0600), 0);
    int silent = ::open(h.path("silent.cds").c_str(), O_RDWR);  // a writer that writes nothing
    h.io.interrupt_at = h.io.interrupt_checks + 3;
    const int slice = wait_slice_ms();
    set_wait_slice_ms(1);
    bool ended = false;
    try {
        build_command_menus("silent.cds");
    } catch (const program_ended& e) {
        ended = e.status == 0;
    }
    set_wait_slice_ms(slice);
    ::close(silent);
    EXPECT_TRUE(ended);
}
