#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>

#include "app/command_line.h"
#include "app/mode_switch.h"
#include "app/row_explanation.h"
#include "app/startup.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_list.h"
#include "platform/keys.h"
#include "fonts/font_files.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "ui/window_state.h"
#include "state/prev_file.h"

namespace fs = std::filesystem;

namespace {

// Font files both runs of a case read, at the same absolute paths, so that
// the files remembered in "prev.dat" are the same.
struct font_folder {
    fs::path dir;
    font_folder() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pw-fonts-" + std::to_string(rd()));
        for (const char* sub : {"kelm", "type1", "pcl", "more"}) fs::create_directories(dir / sub);
        font_files::kelm courier;
        put("kelm/courier.dlf", font_files::kelm_font(courier));
        font_files::kelm roman;
        roman.name = "Roman";
        roman.font_number = 0x0203;
        put("more/roman.dlf", font_files::kelm_font(roman));
        font_files::pcl gothic;
        gothic.name = "Gothic";
        put("pcl/gothic.sfp", font_files::pcl_font(gothic));
        put("type1/test.pfb", font_files::type1_font("Test Sans Regular"));
        put("notes.txt", "not a font\n");
    }
    ~font_folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

std::string sequence(int mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}

// "prev.dat" of a printer in `mode`, the port the output file `out`, the
// font paths those of the folder, and `remembered` fonts.
std::string prev_dat(const font_folder& fonts, int mode, int remembered = 0, const std::string& out = "out.prn") {
    reset_all_state();  // the forms' initial values
    prev_file p;
    p.name = out;
    p.flags = static_cast<uint8_t>(mode | 0x10 | 0x40 | 0x80);
    p.paths[0] = prev_file::path_field(fonts.path("kelm"));
    p.paths[1] = prev_file::path_field(fonts.path("type1"));
    p.paths[2] = prev_file::path_field(fonts.path("pcl"));
    for (int id = 1; id <= remembered; ++id) p.add_font(static_cast<uint16_t>(id));
    return p.bytes();
}

struct outcome {
    int status;
    std::string port, prev;
};

// One run with the output file `out`, which is taken away afterwards.
outcome run_in(const std::string& prev, const std::vector<std::string>& args, const std::vector<int>& keys,
               const std::string& command_file, const std::string& out) {
    harness h;
    h.write_file("prev.dat", prev);
    h.write_file("doc.txt", std::string("a page\f", 7));
    if (!command_file.empty()) h.write_file("default.cds", command_file);
    for (int k : keys) h.io.press(k);
    int status = h.run(args);
    outcome o{status, h.read_file(out), h.read_file("prev.dat")};
    fs::remove(out);
    return o;
}

}  // namespace

// Every action run from the command line writes what the same action in the
// menus writes, and leaves the same "prev.dat".
TEST(CommandLineActions, WriteWhatTheMenusWrite) {
    const int ENTER = KEY_ENTER, ESC = KEY_ESC, DOWN = KEY_DOWN, SPACE = KEY_SPACE;
    // The keys of the rows; the switch rows are the first four, A to D.
    const int kelm_reset = row_key(W_KELM_MENU, "Reset Printer"), kelm_print = row_key(W_KELM_MENU, "Print a File"),
              kelm_download = row_key(W_KELM_MENU, "Download Fonts"), hp_feed = row_key(W_HP_MENU, "Form Feed"),
              hp_download = row_key(W_HP_MENU, "Download Fonts"),
              plotter_initialize = row_key(W_PLOTTER_MENU, "Initialize"), ps_feed = row_key(W_PS_MENU, "Form Feed"),
              ps_download = row_key(W_PS_MENU, "Download Adobe Type 1 Fonts");
    const std::string cds = "HP Two copies;27,38,108,50,88\nANY Setup page;doc.txt\n";
    font_folder fonts;
    struct {
        const char* what;
        emulation_mode mode;
        int remembered;  // fonts in "prev.dat"; the menus are told they are kept
        std::vector<std::string> args;
        std::vector<int> keys;  // from the main menu, standing on the mode's menu
        int status;
        std::string sent;  // "" : compared only between the two paths
        // clang-format off
    } cases[] = {
        {"Form Feed by its label", MODE_HP, 0, {"send", "HP", "Form Feed"}, {ENTER, hp_feed, ESC, ESC}, 0, "\f"},
        {"Form Feed by its letter, any case", MODE_HP, 0, {"send", "pcl", std::string(1, static_cast<char>(hp_feed))},
         {ENTER, hp_feed, ESC, ESC}, 0, "\f"},
        {"another mode's row is refused", MODE_KELM, 0, {"send", "HP", "form feed"},
         {DOWN, ENTER, hp_feed, ENTER, ESC, ESC}, 1, ""},
        {"Plotter Initialize", MODE_PLOTTER, 0, {"send", "GL", "initialize"}, {ENTER, plotter_initialize, ESC, ESC}, 0,
         "IN;"},
        {"PostScript Form Feed", MODE_POSTSCRIPT, 0, {"send", "ps", "FORM FEED"}, {ENTER, ps_feed, ESC, ESC}, 0,
         std::string("showpage\x04")},
        {"a switch records the mode and forgets the fonts", MODE_KELM, 1, {"send", "KELM", "Switch to HP mode"},
         {DOWN, DOWN, ENTER, ENTER, 'b', ESC, ESC}, 0, sequence(MODE_HP)},
        {"Reset Printer keeps the fonts", MODE_KELM, 1, {"send", "KELM", "reset printer"},
         {DOWN, DOWN, ENTER, ENTER, kelm_reset, ESC, ESC}, 0, sequence(MODE_KELM)},
        {"leaving PostScript goes through the power-on mode", MODE_POSTSCRIPT, 0, {"send", "PS", "b"},
         {ENTER, 'b', ESC, ESC}, 0, sequence(MODE_KELM) + sequence(MODE_HP)},
        {"a command file row of bytes", MODE_HP, 0, {"send", "HP", "two copies"},
         {ENTER, KEY_END, KEY_UP, ENTER, ESC, ESC}, 0, "\x1B&l2X"},
        {"a command file row that sends a file", MODE_KELM, 0, {"send", "KELM", "Setup Page"},
         {ENTER, KEY_END, ENTER, ESC, ESC}, 0, std::string("a page\f", 7)},
        {"print", MODE_KELM, 0, {"print", "doc.txt"}, {ENTER, kelm_print, 'd', 'o', 'c', '.', 't', 'x', 't', ENTER, ESC, ESC},
         0, std::string("a page\f", 7)},
        {"print a missing file", MODE_KELM, 0, {"print", "gone.txt"},
         {ENTER, kelm_print, 'g', 'o', 'n', 'e', '.', 't', 'x', 't', ENTER, ENTER, ESC, ESC}, 1, ""},
        {"download a KELM font", MODE_KELM, 0, {"download", fonts.path("kelm/courier.dlf")},
         {ENTER, kelm_download, SPACE, ENTER, ESC, ESC}, 0, ""},
        {"download takes the lowest free ID", MODE_KELM, 1, {"download", fonts.path("kelm/courier.dlf")},
         {DOWN, DOWN, ENTER, ENTER, kelm_download, SPACE, ENTER, ESC, ESC}, 0, ""},
        {"download an HP PCL font", MODE_HP, 0, {"download", fonts.path("pcl/gothic.sfp")},
         {ENTER, hp_download, SPACE, ENTER, ESC, ESC}, 0, ""},
        {"download a Type 1 font", MODE_POSTSCRIPT, 0, {"download", fonts.path("type1/test.pfb")},
         {ENTER, ps_download, SPACE, ENTER, ESC, ESC}, 0, ""},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both runs write to the same output file, so that the port they
        // save is the same.
        const std::string out = fonts.path("out.prn");
        const std::string prev = prev_dat(fonts, c.mode, c.remembered, out);
        // The question " Downloaded Fonts " comes first when fonts are
        // remembered: "the printer has remained on".
        outcome menus = run_in(prev, {}, c.keys, cds, out);
        outcome line = run_in(prev, c.args, {}, cds, out);
        EXPECT_EQ(menus.status, 0);
        EXPECT_EQ(line.status, c.status);
        EXPECT_EQ(line.port, menus.port);
        if (!c.sent.empty()) {
            EXPECT_EQ(line.port, c.sent);
        }
        EXPECT_EQ(line.prev, menus.prev);
    }
}

TEST(CommandLineActions, DownloadsSeveralFontsInTheOrderGiven) {
    font_folder fonts;
    harness h;
    h.write_file("prev.dat", prev_dat(fonts, MODE_KELM));
    EXPECT_EQ(h.run({"download", fonts.path("more/roman.dlf"), fonts.path("kelm/courier.dlf")}), 0);
    const std::string sent = h.port_bytes();
    const std::string roman = h.read_file(fonts.path("more/roman.dlf"));
    const std::string courier = h.read_file(fonts.path("kelm/courier.dlf"));
    EXPECT_EQ(sent, std::string("\x1B=\x03\x00"
                                "1\x08\x01",
                                7) +
                        roman +
                        std::string("\x1B=\x03\x00"
                                    "1\x08\x02",
                                    7) +
                        courier);
    ASSERT_EQ(downloaded_fonts.count, 2);
    EXPECT_EQ(downloaded_font_file(0), fonts.path("more/roman.dlf"));
    EXPECT_EQ(downloaded_font_file(1), fonts.path("kelm/courier.dlf"));
}

// What `downloaded` lists, and `redownload` sends the same bytes again.
TEST(CommandLineActions, RemembersListsAndSendsAgain) {
    font_folder fonts;
    struct {
        const char* what;
        emulation_mode mode;
        std::string font;
        std::string listed;
    } cases[] = {
        {"KELM", MODE_KELM, "kelm/courier.dlf", "1\tCourier\t" + fonts.path("kelm/courier.dlf") + "\tKELM\n"},
        {"HP PCL", MODE_HP, "pcl/gothic.sfp", "1\tGothic\t" + fonts.path("pcl/gothic.sfp") + "\tHP\n"},
        {"Type 1", MODE_POSTSCRIPT, "type1/test.pfb",
         "-\tTest Sans Regular\t" + fonts.path("type1/test.pfb") + "\tPostScript\n"},
    };
    const std::string out = fonts.path("out.prn");
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string prev = prev_dat(fonts, c.mode, 0, out);
        outcome download = run_in(prev, {"download", fonts.path(c.font)}, {}, "", out);
        ASSERT_EQ(download.status, 0);
        {
            harness h;
            h.write_file("prev.dat", download.prev);
            EXPECT_EQ(h.run({"downloaded"}), 0);
            EXPECT_EQ(h.io.out, c.listed);
            EXPECT_FALSE(fs::exists(out));
        }
        // The printer switched on again is in its power-on mode (KELM): the
        // switch to the fonts' mode goes first.
        outcome again = run_in(download.prev, {"redownload"}, {}, "", out);
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.port, (c.mode == MODE_KELM ? "" : sequence(c.mode)) + download.port);
        EXPECT_EQ(again.prev, download.prev);
    }
}

// An action that changes nothing leaves "prev.dat" as it is (the same file,
// not a copy), so that it undoes nothing another instance saved meanwhile;
// one that switches the mode writes it.
TEST(CommandLineActions, OnlyAnActionThatChangesTheStateWritesIt) {
    font_folder fonts;
    struct {
        std::vector<std::string> args;
        bool written;
    } cases[] = {
        {{"print", "doc.txt"}, false},
        {{"downloaded"}, false},
        {{"redownload"}, false},
        {{"send", "HP", "Form Feed"}, false},
        {{"send", "HP", "Switch to ORV KELM mode"}, true},
        {{"modeswitch", "PS"}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        harness h;
        // As the program writes it: the output file's name whole.
        h.write_file("prev.dat", prev_dat(fonts, MODE_HP, 0, h.path("out.prn")));
        h.write_file("doc.txt", "a page");
        struct stat before {};
        ::stat(h.path("prev.dat").c_str(), &before);
        EXPECT_EQ(h.run(c.args), 0) << h.io.err;
        struct stat after {};
        ::stat(h.path("prev.dat").c_str(), &after);
        EXPECT_EQ(after.st_ino != before.st_ino, c.written);
    }
}

// A command-file label in UTF-8 is named as the screen shows it, or by the
// code page byte the row holds.
TEST(CommandLineActions, RowsNamedAsTheScreenShowsThem) {
    font_folder fonts;
    const std::string out = fonts.path("out.prn");
    const std::string prev = prev_dat(fonts, MODE_HP, 0, out);
    for (const char* word : {"Caf\xC3\xA9", "CAF\xC3\xA9", "caf\x82"}) {
        SCOPED_TRACE(word);
        outcome o = run_in(prev, {"send", "HP", word}, {}, "HP Caf\xC3\xA9;65\n", out);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.port, "A");
    }
}

// A font downloaded in the menus can be sent again from the command line
// after the printer was switched off, and the old layout of "prev.dat"
// still comes first.
TEST(CommandLineActions, RedownloadsWhatTheMenusDownloaded) {
    font_folder fonts;
    const std::string out = fonts.path("out.prn");
    const std::vector<int> keys{KEY_ENTER, row_key(W_HP_MENU, "Download Fonts"), KEY_SPACE, KEY_ENTER, KEY_ESC,
                                KEY_ESC};
    outcome menus = run_in(prev_dat(fonts, MODE_HP, 0, out), {}, keys, "", out);
    ASSERT_EQ(menus.status, 0);
    const size_t at = menus.prev.find(std::string("FN\x01\x00", 4));
    // Header, name block, paths, values, then the font block of one font.
    EXPECT_EQ(at, 6 + 120 + 180 + 52 + 4 + 49 + 25);
    outcome again = run_in(menus.prev, {"redownload"}, {}, "", out);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.port, sequence(MODE_HP) + menus.port);
}

TEST(CommandLineActions, FailuresEndWithStatusOneAndTheReason) {
    font_folder fonts;
    // A file that is no font is told which fonts are: "a KELM, HP PCL or
    // Type 1", every family with a reader, in the table's order.
    std::vector<const family_traits*> kinds;
    for (const family_traits& t : family_table)
        if (t.read_header) kinds.push_back(&t);
    std::string no_font = std::string("Not ") + kinds[0]->article + " ";
    for (size_t i = 0; i < kinds.size(); ++i)
        no_font += std::string(i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + kinds[i]->name;
    no_font += " font: ";
    struct {
        const char* what;
        emulation_mode mode;
        int remembered;
        std::vector<std::string> args;
        std::string port;  // "" : the output file
        std::string message;
        // clang-format off
    } cases[] = {
        {"a row of another mode, naming both", MODE_KELM, 0, {"send", "HP", "Form Feed"}, "",
         "The printer is in the wrong emulation mode for this command: this row is for HP; the printer is in KELM "
         "mode\n"},
        {"a PC port names its device", MODE_HP, 0, {"send", "HP", "Form Feed"}, "LPT5",
         "Unable to access the printer at LPT5: (/dev/lp4): "},
        {"a port that cannot be opened", MODE_HP, 0, {"send", "HP", "Form Feed"}, "/nonexist/lp0",
         "Unable to access the printer at /nonexist/lp0"},
        {"a printer that takes nothing", MODE_KELM, 0, {"print", "doc.txt", "doc.txt"}, "/dev/full",
         "Unable to access the printer at /dev/full"},
        {"a file that cannot be opened", MODE_KELM, 0, {"print", "gone.txt"}, "", "Unable to open the file: gone.txt"},
        // Its length says 4096 bytes; a read gives a few.
        {"a file that ends before its length", MODE_KELM, 0, {"print", "/sys/kernel/uevent_seqnum"}, "",
         "The file was not sent whole: /sys/kernel/uevent_seqnum"},
        {"a font of another mode", MODE_HP, 0, {"download", fonts.path("kelm/courier.dlf")}, "",
         "The printer is in the wrong emulation mode for this command: " + fonts.path("kelm/courier.dlf") +
             " is a KELM font; the printer is in HP mode\n"},
        {"a file that is no font", MODE_KELM, 0, {"download", fonts.path("notes.txt")}, "", no_font},
        {"a font that cannot be opened", MODE_KELM, 0, {"download", "gone.dlf"}, "", "Unable to open the file: gone.dlf"},
        {"a remembered font without its file", MODE_KELM, 1, {"redownload"}, "",
         "No file is known for the font with ID 1"},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        std::string prev = prev_dat(fonts, c.mode, c.remembered);
        if (!c.port.empty()) {
            prev_file p;
            p.port = c.port == "LPT5" ? 5 : 11;
            p.name = c.port;
            p.flags = static_cast<uint8_t>(c.mode);
            prev = p.bytes();
        }
        h.write_file("prev.dat", prev);
        h.write_file("doc.txt", "a page");
        EXPECT_EQ(h.run(c.args), 1);
        EXPECT_NE(h.io.err.find(c.message), std::string::npos) << h.io.err;
        // One message for a port that fails every write.
        EXPECT_EQ(h.io.err.find(c.message), h.io.err.rfind(c.message));
        if (c.port.empty()) {
            EXPECT_EQ(h.port_bytes(), "");
        }
    }
}

// A name on standard error never acts on the user's terminal: its control
// characters come escaped, and a long one is cut.
TEST(CommandLineActions, NamesOnStandardErrorAreEscapedAndCut) {
    const std::string long_name = std::string(400, 'n') + ".ps";
    struct {
        std::vector<std::string> args;
        std::string port;  // "" : the output file
        std::string message;
        // clang-format off
    } cases[] = {
        {{"print", "\x1b]0;X\a"}, "", "Unable to open the file: \\033]0;X\\007\n"},
        {{"print", "doc.txt"}, "/nonexist/\x1b[2Jlp0", "Unable to access the printer at /nonexist/\\033[2Jlp0"},
        {{"print", long_name}, "", "Unable to open the file: ..." + long_name.substr(long_name.size() - 197) + "\n"},
        {{"send", "\x9b" "31m", "A"}, "", "not a mode: ?31m"},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        harness h;
        prev_file p;
        p.flags = MODE_KELM;
        if (!c.port.empty()) {
            p.port = 11;
            p.name = c.port;
        }
        h.write_file("prev.dat", p.bytes());
        h.write_file("doc.txt", "a page");
        EXPECT_NE(h.run(c.args), 0);
        EXPECT_NE(h.io.err.find(c.message), std::string::npos) << h.io.err;
        for (char ch : h.io.err) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch != 0x7f)) << h.io.err;
    }
}

// A wrong command line ends with status 2 and says why, before anything is
// drawn, sent or saved.
TEST(CommandLineActions, UsageErrorsEndWithStatusTwoAndTouchNothing) {
    const std::string see = "\nSee printwarden --help.\n";
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"print"},
         "print needs the files to print\nUsage: printwarden [-p PORT] [-n] [--log FILE] print FILE..." + see},
        {{"send", "HP"},
         "send needs a mode and a row\nUsage: printwarden [-p PORT] [-n] [--log FILE] send MODE ROW [FILE]" + see},
        {{"send", "laser", "Form Feed"}, "not a mode: laser"},
        {{"send", "HP", "Make Coffee"}, "the HP menu has no row \"Make Coffee\""},
        {{"send", "HP", "z"}, "no row"},
        {{"send", "HP", "Set Number of Copies"}, "\"Set Number of Copies\" opens the window \"Number of Copies\""},
        {{"SEND", "ps", "Print a PostScript File"}, "opens the window \"Print a File\"; use: printwarden print"},
        {{"download"},
         "download needs the font files\nUsage: printwarden [-p PORT] [-n] [--log FILE] download FONT..." + see},
        {{"downloaded", "now"},
         "downloaded takes no arguments\nUsage: printwarden [-p PORT] [--log FILE] downloaded" + see},
        {{"redownload", "all"},
         "redownload takes no arguments\nUsage: printwarden [-p PORT] [-n] [--log FILE] redownload" + see},
        {{"rows"}, "rows needs a mode\nUsage: printwarden [-p PORT] [--log FILE] rows MODE [FILE]" + see},
        {{"rows", "laser"}, "not a mode: laser"},
        {{"ports", "all"}, "ports takes no arguments"},
        {{"modeswitch"},
         "modeswitch needs a mode\nUsage: printwarden [-p PORT] [-n] [--log FILE] modeswitch MODE" + see},
        // Options: unknown ones, a value missing or wrong, one after the action.
        {{"--versio"},
         "unknown option --versio\nUsage: printwarden [-p PORT] [-n] [--log FILE] [FILE | ACTION...]" + see},
        {{"-x"}, "unknown option -x\n"},
        {{"-"}, "unknown option -\n"},
        {{"-p"}, "-p needs a PORT\n"},
        {{"--port=", "downloaded"}, "--port=: an empty port name\n"},
        {{"-p", "file:", "ports"}, "-p: file: needs the output file's name"},
        {{"print", "-x"}, "unknown option -x\nUsage: printwarden [-p PORT] [-n] [--log FILE] print FILE..."},
        {{"send", "HP", "Form Feed", "-x"}, "unknown option -x\n"},
        {{"ports", "-p"}, "-p needs a PORT\n"},
        {{"downloaded", "-n"}, "-n goes with an action that sends"},
        // A word within two letters of an action, and no file of that name.
        {{"redownlaod"},
         "unknown action redownlaod (did you mean redownload?)\nUsage: printwarden [-p PORT] [-n] [--log FILE] "
         "redownload" +
             see},
        {{"prnit", "doc.txt"}, "unknown action prnit (did you mean print?)"},
        {{"MODESWITCHES", "PS"}, "(did you mean modeswitch?)"},
        {{"prots"}, "(did you mean ports?)"},
        // A command file named that is in neither place.
        {{"my.cds"}, "no command file my.cds here or in "},
        {{"/nonexistent/my.cds"}, "no command file /nonexistent/my.cds"},
        {{"send", "HP", "Form Feed", "my.cds"}, "no command file my.cds here or in "},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        harness h;
        h.use_output_file();
        h.write_file("doc.txt", "a page");
        EXPECT_EQ(h.run(c.args), 2);
        EXPECT_NE(h.io.err.find(c.message), std::string::npos) << h.io.err;
        EXPECT_FALSE(fs::exists(h.dir / "prev.dat"));
        EXPECT_EQ(h.port_bytes(), "");
        EXPECT_EQ(h.io.out, "");
        EXPECT_EQ(h.io.presents, 0);
    }
}

// The program's options after an action's words do what they do before it;
// after "--" a word that begins with "-" is an argument.
TEST(CommandLineActions, OptionsAfterTheActionAreTakenAsBefore) {
    font_folder fonts;
    const std::string out = fonts.path("out.prn");
    const std::string port = "file:" + out;
    struct {
        const char* what;
        std::vector<std::string> before, after;
    } cases[] = {
        {"a port", {"-p", port, "send", "HP", "Form Feed"}, {"send", "HP", "Form Feed", "-p", port}},
        {"a port and a log",
         {"-p", port, "--log", "sent.log", "modeswitch", "PS"},
         {"modeswitch", "--log=sent.log", "PS", "--port", port}},
        {"a dry run",
         {"-n", "-p", port, "download", fonts.path("pcl/gothic.sfp")},
         {"download", fonts.path("pcl/gothic.sfp"), "-n", "-p", port}},
        {"the end of the options", {"-p", port, "print", "--", "-p"}, {"print", "-p", port, "--", "-p"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct run {
            int status;
            std::string port, prev, out, err, log;
        } runs[2];
        for (int i = 0; i < 2; ++i) {
            harness h;
            h.write_file("prev.dat", prev_dat(fonts, MODE_HP, 0, out));
            h.write_file("-p", "a file named -p\f");
            runs[i] = {h.run(i == 0 ? c.before : c.after),
                       h.read_file(out),
                       h.read_file("prev.dat"),
                       h.io.out,
                       h.io.err,
                       h.read_file("sent.log")};
            fs::remove(out);
        }
        EXPECT_EQ(runs[0].status, 0) << runs[0].err;
        EXPECT_EQ(runs[1].status, runs[0].status) << runs[1].err;
        EXPECT_EQ(runs[1].port, runs[0].port);
        EXPECT_EQ(runs[1].prev, runs[0].prev);
        EXPECT_EQ(runs[1].out, runs[0].out);
        EXPECT_EQ(runs[1].log.empty(), runs[0].log.empty());
        EXPECT_TRUE(!runs[0].port.empty() || !runs[0].out.empty());
    }
}

// A word near an action is a command file when there is one of that name,
// beside the program or in the current folder; a word far from every
// action with more words after it starts the menus, as it always did.
TEST(CommandLineActions, AWordNearAnActionIsACommandFileOnlyWhenThereIsOne) {
    struct {
        std::string word;
        std::string file;  // where the file is, relative to the program's folder; "" none
        // clang-format off
    } cases[] = {
        {"printer", "printer"},
        {"redownloads", "sub/redownloads"},  // the current folder is sub
        {"my.cds", "sub/my.cds"},
        {"my.cds", "my.cds"},
        {"report.cds", ""},  // far from every action; the words after it are not used
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.word + " " + c.file);
        harness h;
        h.use_output_file();
        fs::create_directories(h.dir / "sub");
        if (!c.file.empty()) h.write_file(c.file, "HP Mine;27,69\n");
        fs::current_path(h.dir / "sub");
        std::vector<std::string> args{c.word};
        if (c.file.empty()) args.insert(args.end(), {"doc.txt", "PS"});
        EXPECT_EQ(h.run(args), -1);  // waits in the main menu
        EXPECT_EQ(window_flow.current_window, W_MAIN);
        // The file's one row behind the built-in rows, when it was read.
        EXPECT_EQ(window_table[W_HP_MENU].item_count, menu_builtin_count(W_HP_MENU) + (c.file.empty() ? 0 : 1));
        EXPECT_EQ(h.port_bytes(), "");
        EXPECT_EQ(h.io.err, "");
    }
}

// A file row's relative name is looked for beside its command file first,
// then as given (from the current folder), whichever folder the run starts
// in; a name that is in neither place is told as it is written.
TEST(CommandLineActions, AFileRowFindsItsFileBesideItsCommandFile) {
    const std::string row = "ANY Setup page;SETUP.PRN\n";
    struct {
        const char* what;
        std::string command_file;              // relative to the program's folder
        std::vector<std::string> setup_files;  // SETUP.PRN in these folders, each with its folder's name
        std::vector<std::string> args;
        std::string sent;  // the folder whose SETUP.PRN is sent; "-": none
        // clang-format off
    } cases[] = {
        {"the user's command file", "config/printwarden/default.cds", {"config/printwarden"},
         {"send", "HP", "setup"}, "config/printwarden"},
        {"the shipped command file", "default.cds", {"."}, {"send", "HP", "setup"}, "."},
        {"beside it first", "config/printwarden/default.cds", {"config/printwarden", "elsewhere"},
         {"send", "HP", "setup"}, "config/printwarden"},
        {"then as given", "config/printwarden/default.cds", {"elsewhere"}, {"send", "HP", "setup"}, "elsewhere"},
        {"in neither place", "config/printwarden/default.cds", {"other"}, {"send", "HP", "setup"}, "-"},
        {"a command file named in the menus", "cds/my.cds", {"cds"}, {"../cds/my.cds"}, "cds"},
        {"a command file named to send", "cds/my.cds", {"cds"}, {"send", "HP", "setup", "../cds/my.cds"}, "cds"},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        h.use_output_file();
        for (const std::string& d : {std::string("elsewhere"), std::string("other"), std::string("cds")})
            fs::create_directories(h.dir / d);
        fs::create_directories((h.dir / c.command_file).parent_path());
        h.write_file(c.command_file, row);
        for (const std::string& d : c.setup_files) h.write_file(d + "/SETUP.PRN", "setup of " + d);
        fs::current_path(h.dir / "elsewhere");
        const bool menus = c.args.size() == 1;
        if (menus) h.io.press(KEY_ENTER).press(KEY_END).press(KEY_ENTER).press(KEY_ESC).press(KEY_ESC);
        const int status = h.run(c.args);
        EXPECT_EQ(status, c.sent == "-" ? 1 : 0) << h.io.err;
        EXPECT_EQ(h.port_bytes(), c.sent == "-" ? "" : "setup of " + c.sent);
        if (c.sent == "-") {
            EXPECT_NE(h.io.err.find("Unable to open the file: SETUP.PRN"), std::string::npos) << h.io.err;
        }
        // F1 on the row reads the same file.
        const std::vector<std::string> told = explain_menu_row(W_HP_MENU, menu_builtin_count(W_HP_MENU));
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told[0],
                  c.sent == "-" ? "Sends the file SETUP.PRN, which cannot be read now." : "Sends the file SETUP.PRN:");
    }
}

TEST(CommandLineActions, RowsListsTheRowsOfACommandFileNamed) {
    harness h;
    h.write_file("default.cds", "HP Shipped;27,69\n");
    h.write_file("my.cds", "HP Mine;27,69\n");
    EXPECT_EQ(h.run({"rows", "HP", "my.cds"}), 0);
    EXPECT_NE(h.io.out.find("\tMine\tsends 2 bytes\n"), std::string::npos) << h.io.out;
    EXPECT_EQ(h.io.out.find("Shipped"), std::string::npos) << h.io.out;
    harness missing;
    EXPECT_EQ(missing.run({"rows", "HP", "none.cds"}), EXIT_USAGE);
    EXPECT_NE(missing.io.err.find("no command file none.cds"), std::string::npos) << missing.io.err;
}

TEST(CommandLineActions, ACommandFileOfSuchANameIsNamedWithItsFolder) {
    harness h;
    h.write_file("print", "HP Mine;27,69\n");
    h.run({"./print"});
    EXPECT_EQ(window_table[W_HP_MENU].item_count, menu_builtin_count(W_HP_MENU) + 1);
}

TEST(CommandLineActions, TooLittleMemoryIsAFailureNotABox) {
    harness h;
    h.use_output_file();
    h.write_file("default.cds", "HP Mine;27,69\n");
    h.io.memory = 0;
    EXPECT_EQ(h.run({"send", "HP", "Form Feed"}), 1);
    EXPECT_EQ(h.io.err, "printwarden: Not enough memory to continue.\n");
    EXPECT_EQ(h.io.bells, 0);
}

// A record that cannot be saved would be lost without a word; an action
// that changes nothing the files keep has nothing to save.
TEST(CommandLineActions, ARecordThatCannotBeSavedIsAFailure) {
    struct {
        const char* what;
        std::vector<std::string> args;
        std::string sent;
        int status;
    } cases[] = {
        {"a switch is recorded", {"send", "KELM", "Switch to HP mode"}, sequence(MODE_HP), 1},
        {"a print records nothing", {"print", "doc.txt"}, "a page", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        h.use_output_file();
        h.write_file("doc.txt", "a page");
        fs::create_directories(h.dir / "prev.dat");
        EXPECT_EQ(h.run(c.args), c.status);
        EXPECT_EQ(h.port_bytes(), c.sent);
        if (c.status == 0) {
            EXPECT_EQ(h.io.err, "");
        } else {
            EXPECT_EQ(h.io.err, "printwarden: sent to file:" + h.path("out.prn") +
                                    ", but not remembered: cannot write " + h.path("prev.dat") + "\n");
        }
    }
}

// --help names every form, each line fitting a terminal of 80 columns.
TEST(CommandLineActions, TheUsageNamesEveryFormInEightyColumns) {
    const std::string usage = usage_text();
    for (const command_line_form& f : command_line_forms())
        if (f.word && f.synopsis) {
            EXPECT_NE(usage.find(std::string("printwarden ") + f.word), std::string::npos) << f.word;
        }
    size_t start = 0;
    for (size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
}

namespace {

std::string shipped_command_file() {
    std::ifstream in(std::string(PRINTWARDEN_SOURCE_DIR) + "/data/default.cds", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// rows lists a menu as send names its rows: letter (none past Z), label as
// the screen shows it, what Enter does.
TEST(CommandLineActions, RowsListsWhatEachRowDoes) {
    const int first = menu_builtin_count(W_HP_MENU);  // the file's first row
    std::string cds = "HP Two copies;27,38,108,50,88\nANY Setup page;doc.txt\nHP Caf\xC3\xA9;65\n";
    // Numbered rows on to two past Z: "Row <last lettered>" has Z.
    const int last_lettered = 25 - (first + 3) + 1;
    for (int i = 1; i <= last_lettered + 2; ++i) cds += "HP Row " + std::to_string(i) + ";65\n";
    harness h;
    h.write_file("default.cds", cds);
    EXPECT_EQ(h.run({"rows", "pcl"}), 0);
    const struct {
        const char* label;
        const char* does;
        // clang-format off
    } builtin[] = {
        {"Switch to ORV KELM mode", "switches to KELM"}, {"Reset Printer", "switches to HP"},
        {"Form Feed", "sends 1 byte"},                   {"Set Number of Copies", "opens Number of Copies"},
        {"Print a File", "opens Print a File"},
    };
    // clang-format on
    std::vector<std::string> lines;
    for (const auto& b : builtin)
        lines.push_back(row_letter(builtin_row(W_HP_MENU, b.label)) + "\t" + b.label + "\t" + b.does + "\n");
    lines.push_back(row_letter(first) + "\tTwo copies\tsends 5 bytes\n");
    lines.push_back(row_letter(first + 1) + "\tSetup page\tsends doc.txt\n");
    lines.push_back(row_letter(first + 2) + "\tCaf\xC3\xA9\tsends 1 byte\n");
    lines.push_back("Z\tRow " + std::to_string(last_lettered) + "\tsends 1 byte\n");
    lines.push_back("\tRow " + std::to_string(last_lettered + 1) + "\tsends 1 byte\n\tRow " +
                    std::to_string(last_lettered + 2) + "\tsends 1 byte\n");
    for (const std::string& line : lines) EXPECT_NE(h.io.out.find(line), std::string::npos) << line;
    // Every row once.
    EXPECT_EQ(std::count(h.io.out.begin(), h.io.out.end(), '\n'), window_table[W_HP_MENU].item_count);
    EXPECT_FALSE(fs::exists(h.dir / "prev.dat"));

    harness ps;
    ps.write_file("default.cds", shipped_command_file());
    EXPECT_EQ(ps.run({"rows", "PS"}), 0);
    // The shipped file's second PostScript row.
    const std::string end_of_job =
        row_letter(menu_builtin_count(W_PS_MENU) + 1) + "\tEnd of Job (Ctrl-D)\tsends 1 byte\n";
    EXPECT_NE(ps.io.out.find(end_of_job), std::string::npos) << ps.io.out;
}

// send takes the letter, the whole label or a unique beginning of one, in
// any case; a whole label wins over a beginning, and over a letter when
// the word is longer than one character.
TEST(CommandLineActions, SendTakesALetterALabelOrItsBeginning) {
    font_folder fonts;
    const std::string out = fonts.path("out.prn");
    const std::string cds = shipped_command_file() + "POSTSCRIPT A;65\nPOSTSCRIPT Form Feed and more;66\n";
    // The letters, in lower case: the shipped file's second PostScript row
    // and the first row.
    std::string end_of_job = row_letter(menu_builtin_count(W_PS_MENU) + 1);
    std::string first = row_letter(0);
    for (std::string* letter : {&end_of_job, &first}) (*letter)[0] = static_cast<char>(std::tolower((*letter)[0]));
    struct {
        std::string row;
        std::string sent;
        // clang-format off
    } cases[] = {
        {end_of_job, "\x04"},
        {"End of Job (Ctrl-D)", "\x04"},
        {"end of job", "\x04"},
        {"  END", "\x04"},
        {"inter", "\x03"},
        {"Form Feed", "showpage\x04"},  // whole, though it begins another
        {"form feed and", "B"},
        {"A ", "A"},                                  // the label "A"
        {first, sequence(MODE_KELM)},                 // the letter: Switch to ORV KELM mode
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        outcome o = run_in(prev_dat(fonts, MODE_POSTSCRIPT, 0, out), {"send", "PS", c.row}, {}, cds, out);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.port, c.sent);
    }
}

TEST(CommandLineActions, AnAmbiguousBeginningListsTheRows) {
    harness h;
    h.use_output_file();
    EXPECT_EQ(h.run({"send", "KELM", "set l"}), 2);
    std::string rows;
    for (const char* label : {"Set Lines Per Inch", "Set Lines Per Page", "Set Left and Top Margins"})
        rows += "  " + row_letter(builtin_row(W_KELM_MENU, label)) + "\t" + label + "\n";
    EXPECT_EQ(h.io.err, "printwarden: \"set l\" begins several rows of the KELM menu:\n" + rows);
    EXPECT_EQ(h.port_bytes(), "");
    EXPECT_FALSE(fs::exists(h.dir / "prev.dat"));
}
