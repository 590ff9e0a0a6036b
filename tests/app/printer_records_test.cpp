// Every printer its own record, tried as a user tries it: runs of the
// program one after another against the same state folder, each naming its
// printer with -p, and several printers in one command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "commands/emulation_mode.h"
#include "commands/switch_sequences.h"
#include "fonts/font_files.h"
#include "platform/byte_order.h"
#include "platform/keys.h"
#include "state/prev_file.h"
#include "support/env_scope.h"
#include "support/harness.h"
#include "support/tcp_sink.h"
#include "ui/messages.h"

namespace fs = std::filesystem;

namespace {

std::string sequence(int mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}

// One state folder (the program's, as a portable copy keeps it) and the
// printers a user names: output files, and listeners on 127.0.0.1.
struct printers : ::testing::Test {
    harness h;
    // The saved port: the output file out.prn.
    void SetUp() override { h.write_file("prev.dat", prev_in_mode(MODE_KELM)); }
    std::string file(const std::string& name) const { return "file:" + h.path(name); }
    // A run as a fresh process: nothing kept but the files.
    int run(const std::vector<std::string>& args) {
        reset_all_state();
        h.io.out.clear();
        h.io.err.clear();
        return h.run(args);
    }
    std::string bytes_of(const std::string& name) const { return h.read_file(name); }
    // Font files in the harness folder.
    std::string put(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(h.path(name)).parent_path());
        h.write_file(name, bytes);
        return h.path(name);
    }
    // An HP PCL font of this name, fonts/NAME.sfp.
    std::string pcl_font(const std::string& name) const {
        font_files::pcl font;
        font.name = name;
        return put("fonts/" + name + ".sfp", font_files::pcl_font(font));
    }
    // The saved printer in HP mode with the font Gothic, and the printer
    // b.prn in PostScript mode.
    std::string two_printers() {
        const std::string font = pcl_font("Gothic");
        EXPECT_EQ(run({"modeswitch", "HP"}), 0);
        EXPECT_EQ(run({"download", font}), 0) << h.io.err;
        EXPECT_EQ(run({"-p", file("b.prn"), "modeswitch", "PS"}), 0) << h.io.err;
        return font;
    }
};

// The lines of a text.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        all.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return all;
}

}  // namespace

// Two printers, each its own mode: a row goes by the record of the printer
// it is sent to.
TEST_F(printers, EachPrinterKeepsItsOwnMode) {
    const std::string a = file("a.prn"), b = file("b.prn");
    ASSERT_EQ(run({"-p", a, "modeswitch", "HP"}), 0) << h.io.err;
    ASSERT_EQ(run({"-p", b, "modeswitch", "PS"}), 0) << h.io.err;
    EXPECT_EQ(run({"-p", a, "send", "HP", "Form Feed"}), 0) << h.io.err;
    EXPECT_EQ(bytes_of("a.prn"), sequence(MODE_HP) + "\f");
    EXPECT_EQ(run({"-p", b, "send", "KELM", "Form Feed"}), 1);
    EXPECT_NE(h.io.err.find("the printer is in PostScript mode"), std::string::npos) << h.io.err;
    EXPECT_EQ(bytes_of("b.prn"), sequence(MODE_POSTSCRIPT));
    // The saved printer was named by neither.
    EXPECT_EQ(run({"send", "KELM", "Form Feed"}), 0) << h.io.err;
}

// The names of one printer: one record.
TEST_F(printers, OnePrinterByAnyOfItsNames) {
    fs::create_directories(h.dir / "real");
    fs::create_symlink(h.dir / "real", h.dir / "link");
    ASSERT_EQ(run({"-p", file("real/x.prn"), "modeswitch", "HP"}), 0) << h.io.err;
    EXPECT_EQ(run({"-p", file("link/x.prn"), "send", "HP", "Form Feed"}), 0) << h.io.err;
    EXPECT_EQ(run({"-p", file("link/../real/x.prn"), "send", "HP", "Form Feed"}), 0) << h.io.err;
    EXPECT_EQ(bytes_of("real/x.prn"), sequence(MODE_HP) + "\f\f");
}

// Fonts downloaded to one printer are in its record only; the other
// printers, the saved one too, list none.
TEST_F(printers, FontsBelongToThePrinterTheyWentTo) {
    const std::string font = put("fonts/test.pfb", font_files::type1_font("Test Sans Regular"));
    const std::string a = file("a.prn"), b = file("b.prn");
    ASSERT_EQ(run({"-p", a, "modeswitch", "PS"}), 0) << h.io.err;
    ASSERT_EQ(run({"-p", a, "download", font}), 0) << h.io.err;
    EXPECT_EQ(run({"-p", a, "downloaded"}), 0);
    EXPECT_EQ(h.io.out, "-\tTest Sans Regular\t" + font + "\tPostScript\n");
    for (const std::vector<std::string>& other :
         {std::vector<std::string>{"-p", b, "downloaded"}, std::vector<std::string>{"downloaded"}}) {
        EXPECT_EQ(run(other), 0);
        EXPECT_EQ(h.io.out, "");
    }
    // A switch of another printer leaves them.
    ASSERT_EQ(run({"-p", b, "modeswitch", "HP"}), 0);
    EXPECT_EQ(run({"-p", a, "downloaded"}), 0);
    EXPECT_EQ(lines(h.io.out).size(), 1u);
}

// A Type 1 font the printer already holds, downloaded again from another
// file or form of it, is recorded once.
TEST_F(printers, AType1FontDownloadedAgainIsRecordedOnce) {
    const std::string pfb = font_files::type1_font("Test Sans Regular");
    const std::string one = put("fonts/a/test.pfb", pfb), two = put("fonts/b/copy.pfb", pfb);
    ASSERT_EQ(run({"modeswitch", "PS"}), 0);
    ASSERT_EQ(run({"download", one}), 0) << h.io.err;
    ASSERT_EQ(run({"download", two, one}), 0) << h.io.err;
    EXPECT_EQ(run({"downloaded"}), 0);
    EXPECT_EQ(h.io.out, "-\tTest Sans Regular\t" + one + "\tPostScript\n");
}

// One command, many printers: each its own connection and record, a result
// line each in the order given; a printer that refuses is named and fails
// the command, the others keep what they took.
TEST_F(printers, ManyPrintersInOneCommand) {
    tcp_sink c, d;
    const std::string a = file("a.prn"), b = file("b.prn");
    const std::string refused = "socket://127.0.0.1:" + std::to_string(refused_port());
    ASSERT_EQ(run({"-p", a, "-p", b, "-p", c.name(), "-p", d.name(), "modeswitch", "HP"}), 0) << h.io.err;
    EXPECT_EQ(h.io.out, a + ": done\n" + b + ": done\n" + c.name() + ": done\n" + d.name() + ": done\n");
    EXPECT_EQ(bytes_of("a.prn"), sequence(MODE_HP));
    EXPECT_EQ(c.wait_for(SWITCH_SEQUENCE_LENGTH), sequence(MODE_HP));
    EXPECT_EQ(d.wait_for(SWITCH_SEQUENCE_LENGTH), sequence(MODE_HP));

    EXPECT_EQ(run({"-p", a, "-p", refused, "-p", b, "-p", c.name(), "modeswitch", "KELM"}), 1);
    EXPECT_EQ(h.io.out, a + ": done\n" + b + ": done\n" + c.name() + ": done\n");
    EXPECT_EQ(h.io.err,
              "printwarden: " + refused + ": " + message_text(ERR_PORT_OPEN, refused, "Connection refused") + "\n");
    // Three now in KELM, the fourth still in HP.
    for (const std::string& p : {a, b, c.name()}) {
        EXPECT_EQ(run({"-p", p, "send", "KELM", "Form Feed"}), 0) << p << h.io.err;
    }
    EXPECT_EQ(run({"-p", d.name(), "send", "HP", "Form Feed"}), 0) << h.io.err;

    // The dry run says what each would get.
    EXPECT_EQ(run({"-n", "-p", a, "-p", d.name(), "send", "HP", "Form Feed"}), 1);
    EXPECT_EQ(h.io.out, d.name() + ": 0          0c               PCL                  Form Feed\n" + d.name() +
                            ": Summary: 1 byte, 1 record, 1 command; language PCL; 1 job, 1 page, 0 fonts defined, "
                            "0 mode switches, 0 bytes of text, 0 bytes of data\n" +
                            d.name() + ": done\n");
    EXPECT_NE(h.io.err.find("printwarden: " + a + ": The printer is in the wrong emulation mode"), std::string::npos)
        << h.io.err;
}

TEST_F(printers, TwentyPrintersInOneCommand) {
    std::vector<std::string> args;
    std::string done;
    for (int i = 0; i < 20; ++i) {
        const std::string p = file("p" + std::to_string(i) + ".prn");
        args.insert(args.end(), {"-p", p});
        done += p + ": done\n";
    }
    args.insert(args.end(), {"modeswitch", "PS"});
    EXPECT_EQ(run(args), 0) << h.io.err;
    EXPECT_EQ(h.io.out, done);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(bytes_of("p" + std::to_string(i) + ".prn"), sequence(MODE_POSTSCRIPT));
}

// What takes one printer only refuses several before anything is sent.
TEST_F(printers, SeveralPortsOnlyWhereTheyMeanSomething) {
    const std::string a = file("a.prn"), b = file("b.prn");
    struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"-p", a, "-p", b, "ports"}, "printwarden: -p names one printer here; several go with "},
        {{"-p", a, "-p", b}, "printwarden: -p names one printer here; several go with "},
        {{"-p", a, "-p", "a.prn", "modeswitch", "HP"},
         "printwarden: -p names one printer twice: " + a + " and a.prn\n"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(run(c.args), 2);
        EXPECT_EQ(h.io.err.substr(0, c.said.size()), c.said);
        EXPECT_FALSE(fs::exists(h.path("a.prn")));
    }
}

// After a power cycle a printer is in its power-on mode (its record's
// power-on values): redownload switches it to the fonts' mode first, when
// that differs.
TEST_F(printers, RedownloadStartsFromThePowerOnMode) {
    const std::string font = pcl_font("Gothic");
    struct {
        const char* what;
        bool run_port;      // -p P, a printer that starts from the built-in defaults
        uint16_t power_on;  // the saved printer's: 0 KELM, 1 HP
        bool switched;
    } cases[] = {
        {"-p P, power-on KELM as built in", true, 0, true},
        {"the saved printer, power-on KELM", false, 0, true},
        {"the saved printer, power-on HP", false, 1, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(h.dir / "printers");
        fs::remove(h.path("p.prn"));
        reset_all_state();
        prev_file saved;
        saved.name = h.path("out.prn");
        for (int i = 0; i < 26; ++i) saved.values.push_back(prev_file::current_value(i));
        saved.values[16] = c.power_on;
        h.write_file("prev.dat", saved.bytes());
        std::vector<std::string> port;
        if (c.run_port) port = {"-p", file("p.prn")};
        auto with_port = [&](std::vector<std::string> args) {
            args.insert(args.begin() + (args[0] == "-n" ? 1 : 0), port.begin(), port.end());
            return args;
        };
        const std::string printer = c.run_port ? "p.prn" : "out.prn";
        ASSERT_EQ(run(with_port({"modeswitch", "HP"})), 0) << h.io.err;
        fs::remove(h.path(printer));
        ASSERT_EQ(run(with_port({"download", font})), 0) << h.io.err;
        const std::string downloaded = bytes_of(printer);
        ASSERT_EQ(run(with_port({"-n", "redownload"})), 0) << h.io.err;
        const std::vector<std::string> said = lines(h.io.out);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said[0].find("Switch to HP mode") != std::string::npos, c.switched) << h.io.out;
        EXPECT_NE(h.io.out.find("\"Gothic\" downloaded"), std::string::npos) << h.io.out;
        fs::remove(h.path(printer));
        ASSERT_EQ(run(with_port({"redownload"})), 0) << h.io.err;
        EXPECT_EQ(bytes_of(printer), (c.switched ? sequence(MODE_HP) : "") + downloaded);
    }
}

// A font whose file has gone is named and forgotten; the others still go.
TEST_F(printers, RedownloadForgetsAFontWhoseFileHasGone) {
    const std::string one = pcl_font("Gothic"), two = pcl_font("Script");
    ASSERT_EQ(run({"modeswitch", "HP"}), 0);
    ASSERT_EQ(run({"download", one, two}), 0) << h.io.err;
    fs::remove(one);
    fs::remove(h.path("out.prn"));
    EXPECT_EQ(run({"redownload"}), 1);
    EXPECT_EQ(h.io.err, "printwarden: Unable to open the file: " + one + "; it is no longer remembered\n");
    EXPECT_NE(bytes_of("out.prn").find("Script"), std::string::npos);
    EXPECT_EQ(run({"downloaded"}), 0);
    EXPECT_EQ(h.io.out, "2\tScript\t" + two + "\tHP\n");
}

// A thousand fonts and more in one command: every one sent and recorded,
// also past what the documented font block holds.
TEST_F(printers, ThousandsOfFontsInOneCommand) {
    struct {
        const char* what;
        const char* mode;
        int count;
    } cases[] = {{"HP PCL", "HP", 1000}, {"Type 1", "PS", 1000}, {"HP PCL past the documented block", "HP", 5000}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fs::remove(h.path("out.prn"));
        ASSERT_EQ(run({"modeswitch", c.mode}), 0);
        std::vector<std::string> args{"download"};
        for (int i = 0; i < c.count; ++i) {
            const std::string name = "F" + std::to_string(i);
            font_files::pcl pcl;
            pcl.name = name;
            args.push_back(put("many/" + name + (c.mode[0] == 'H' ? ".sfp" : ".pfb"),
                               c.mode[0] == 'H' ? font_files::pcl_font(pcl) : font_files::type1_font(name)));
        }
        ASSERT_EQ(run(args), 0) << h.io.err.substr(0, 300);
        EXPECT_EQ(run({"downloaded"}), 0);
        EXPECT_EQ(lines(h.io.out).size(), static_cast<size_t>(c.count));
        fs::remove_all(h.dir / "many");
    }
}

// KELM fonts take the IDs 1 to 99: more than are free is refused before
// anything is sent.
TEST_F(printers, MoreKelmFontsThanIdsAreRefused) {
    std::vector<std::string> args{"download"};
    for (int i = 0; i < 100; ++i) {
        font_files::kelm k;
        k.name = "K" + std::to_string(i);
        args.push_back(put("kelm/" + k.name + ".dlf", font_files::kelm_font(k)));
    }
    EXPECT_EQ(run(args), 1);
    EXPECT_EQ(h.io.err, "printwarden: KELM fonts take the IDs 1 to 99: 100 fonts named, 99 IDs free\n");
    EXPECT_EQ(bytes_of("out.prn"), "");
}

// In the menus, the printer chosen in "Select Printer Port" brings its
// record: the status line's mode and the fonts it holds. The saved port
// then keeps its record in "prev.dat", and the one before keeps its own.
TEST_F(printers, ThePortMenuBringsThePrintersRecord) {
    const std::string font = two_printers();
    auto choose_file = [&](const std::string& name) {
        h.io.press(KEY_END).press(KEY_ENTER).press(KEY_END).press(KEY_ENTER);
        h.io.type(name).press(KEY_ENTER);
    };
    reset_all_state();
    h.io.press(KEY_DOWN, 2).press(KEY_ENTER);  // the fonts are still in the printer
    choose_file("b.prn");
    EXPECT_EQ(h.run({}), -1);
    EXPECT_EQ(screen_text(18, 25, 10), "PostScript");
    EXPECT_EQ(window_table[W_DELETE_DOWNLOADED].item_count, 0);
    choose_file("out.prn");
    EXPECT_EQ(h.resume(), -1);
    EXPECT_EQ(screen_text(18, 25, 10), " HP       ");
    EXPECT_EQ(window_table[W_DELETE_DOWNLOADED].item_count, 1);
    choose_file("b.prn");
    h.io.press(KEY_ESC);
    EXPECT_EQ(h.resume(), 0);
    // prev.dat: the port b.prn with its record, as any reader reads it.
    const documented_prev d = read_documented(h.read_file("prev.dat"));
    EXPECT_EQ(d.name, h.path("b.prn"));
    EXPECT_EQ(d.mode, MODE_POSTSCRIPT);
    EXPECT_EQ(run({"-p", file("out.prn"), "downloaded"}), 0);
    EXPECT_EQ(h.io.out, "1\tGothic\t" + font + "\tHP\n");
}

// A reader of the documented layout finds the saved printer's record in
// "prev.dat", whatever the other printers did.
TEST_F(printers, PrevDatHoldsTheSavedPrintersRecord) {
    two_printers();
    ASSERT_EQ(run({"-p", file("b.prn"), "modeswitch", "KELM"}), 0);
    const documented_prev d = read_documented(h.read_file("prev.dat"));
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.name, h.path("out.prn"));
    EXPECT_EQ(d.mode, MODE_HP);
    ASSERT_EQ(d.record_ids.size(), 1u);
    EXPECT_EQ(d.record_ids[0], 1);
    EXPECT_NE(d.lines[0].find("Gothic"), std::string::npos);
}

// ports names each printer with its recorded mode and its fonts; forget
// takes a record away, and the printer is as at a first start.
TEST_F(printers, PortsListsTheRecordsAndForgetTakesOneAway) {
    tcp_sink c;
    const std::string a = file("a.prn");
    ASSERT_EQ(run({"-p", a, "modeswitch", "HP"}), 0);
    ASSERT_EQ(run({"-p", c.name(), "modeswitch", "PS"}), 0);
    run({"ports"});
    const std::string listed_a = "recorded\t" + a + "\toutput file\tHP\t0\n";
    EXPECT_NE(h.io.out.find(listed_a), std::string::npos) << h.io.out;
    EXPECT_NE(h.io.out.find("recorded\t" + c.name() + "\tnetwork printer\tPostScript\t0\n"), std::string::npos)
        << h.io.out;
    EXPECT_NE(h.io.out.find("saved\tfile:" + h.path("out.prn") + "\toutput file\tKELM\t0\n"), std::string::npos)
        << h.io.out;

    EXPECT_EQ(run({"forget", a}), 0) << h.io.err;
    run({"ports"});
    EXPECT_EQ(h.io.out.find(listed_a), std::string::npos) << h.io.out;
    EXPECT_EQ(run({"-p", a, "send", "HP", "Form Feed"}), 1);
    EXPECT_EQ(run({"forget", a, "a.prn"}), 1);
    EXPECT_EQ(h.io.err,
              "printwarden: No record of the printer " + a + "\nprintwarden: No record of the printer a.prn\n");
    EXPECT_EQ(run({"-p", c.name(), "send", "PS", "Form Feed"}), 0) << h.io.err;
}

// Without a usable home nothing can be kept: an action that changes no
// record says nothing of it, one that does says what was not kept.
TEST_F(printers, WithoutAUsableHome) {
    fs::create_directories(h.dir / "bin");
    fs::create_directories(h.dir / "share/printwarden");
    h.program_file = h.path("bin/printwarden");
    h.write_file("doc.txt", "a page");
    const env_scope xdg("XDG_STATE_HOME", std::nullopt), home("HOME", h.path("nohome"));
    const std::string o = file("o.prn");
    struct {
        std::vector<std::string> args;
        int status;
        std::string said;
    } cases[] = {
        {{"-p", o, "print", "doc.txt"}, 0, ""},
        {{"-p", o, "send", "KELM", "Form Feed"}, 0, ""},
        {{"-p", o, "send", "KELM", "Switch to HP mode"},
         1,
         "printwarden: sent to " + o +
             ", but not remembered: neither the program's folder nor a state folder in the "
             "home folder can be written\n"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args[3];
        EXPECT_EQ(h.io.err, c.said);
    }
}
