#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/run_port.h"
#include "app/startup.h"
#include "commands/emulation_mode.h"
#include "commands/switch_sequences.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "support/harness.h"
#include "state/prev_file.h"

namespace fs = std::filesystem;

TEST(RunPort, NamesAsThePortMenuTakesThem) {
    struct {
        const char* text;
        int index;
        const char* name;
        const char* to_use;  // read back
    } cases[] = {
        {"PRN", 0, "PRN", "PRN"},
        {"LPT1:", 1, "LPT1", "LPT1:"},
        {"lpt5", 5, "LPT5", "LPT5:"},
        {"COM2:", 7, "COM2", "COM2:"},
        {"/dev/usb/lp0", PORT_OTHER, "/dev/usb/lp0", "/dev/usb/lp0"},
        {"socket://[fd00::5]:9100", PORT_OTHER, "socket://[fd00::5]:9100", "socket://[fd00::5]:9100"},
        {"cups:", PORT_OTHER, "cups:", "cups:"},
        {"LPT6:", PORT_OTHER, "LPT6:", "LPT6:"},  // no such PC name: a path
        {"file:out.prn", PORT_FILE, "out.prn", "file:out.prn"},
        {"file:/tmp/a b.prn", PORT_FILE, "/tmp/a b.prn", "file:/tmp/a b.prn"},
    };
    for (const auto& c : cases) {
        int index = -1;
        std::string name, why;
        ASSERT_TRUE(parse_port_name(c.text, index, name, why)) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(port_name_to_use(index, name), c.to_use) << c.text;
    }
    for (const char* wrong : {"", "file:"}) {
        int index = -1;
        std::string name, why;
        EXPECT_FALSE(parse_port_name(wrong, index, name, why)) << wrong;
        EXPECT_FALSE(why.empty()) << wrong;
    }
}

namespace {

// A folder of its own for the port of the run, as a script would name it.
struct scratch {
    fs::path dir = fs::temp_directory_path() / ("pw-run-port-" + std::to_string(::getpid()));
    scratch() { fs::create_directories(dir); }
    ~scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

std::string switch_to(emulation_mode mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}

// "prev.dat" of a KELM printer on the output file out.prn.
std::string saved_state(const harness& h) {
    reset_all_state();
    prev_file p;
    p.name = h.path("out.prn");
    return p.bytes();
}

struct env_var {
    const char* name;
    env_var(const char* n, const char* value) : name(n) { setenv(name, value, 1); }
    ~env_var() { unsetenv(name); }
};

}  // namespace

// The port of the run takes every byte of the run, created or added to as
// "Output to a File" does at a later start; prev.dat keeps its own port and
// its own printer's record, and the run's printer has a record of its own.
TEST(RunPort, TakesTheRunAndIsNotSaved) {
    scratch d;
    const std::string o = d.path("o.prn");
    struct {
        const char* what;
        std::vector<std::string> first, second;  // the words before the action
        std::string env;                         // PRINTWARDEN_PORT, or empty
    } cases[] = {
        {"-p", {"-p", "file:" + o}, {"-p", "file:" + o}, ""},
        {"--port and --port=", {"--port", "file:" + o}, {"--port=file:" + o}, ""},
        {"-pPORT", {"-pfile:" + o}, {"-pfile:" + o}, ""},
        {"the variable", {}, {}, "file:" + o},
        {"the option before the variable", {"-p", "file:" + o}, {"-p", "file:" + o}, "file:/nonexistent/x.prn"},
        {"-- ends the options", {"-p", "file:" + o, "--"}, {"-p", "file:" + o, "--"}, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(o);
        std::unique_ptr<env_var> env;
        if (!c.env.empty()) env = std::make_unique<env_var>("PRINTWARDEN_PORT", c.env.c_str());
        harness h;
        const std::string prev = saved_state(h);
        h.write_file("prev.dat", prev);
        std::vector<std::string> first = c.first, second = c.second;
        first.insert(first.end(), {"modeswitch", "HP"});
        second.insert(second.end(), {"send", "HP", "Form Feed"});
        EXPECT_EQ(h.run(first), 0) << h.io.err;
        reset_all_state();
        EXPECT_EQ(h.run(second), 0) << h.io.err;
        EXPECT_EQ(h.read_file(o), switch_to(MODE_HP) + "\f");
        EXPECT_EQ(h.port_bytes(), "");
        EXPECT_EQ(h.read_file("prev.dat"), prev);
    }
}

// In the menus the run's port is shown and used; a port chosen in the port
// menu is saved as always.
TEST(RunPort, TheMenusUseItUntilAPortIsChosen) {
    scratch d;
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "a port chosen" : "none chosen");
        harness h;
        h.write_file("prev.dat", saved_state(h));
        if (choose) {
            h.io.press(KEY_END).press(KEY_ENTER).press(KEY_END).press(KEY_ENTER);
            h.io.type("chosen.prn").press(KEY_ENTER);
        }
        h.io.press(KEY_ESC);
        EXPECT_EQ(h.run({"-p", "file:" + d.path("run.prn")}), 0);
        EXPECT_EQ(output_port.port_name, choose ? "chosen.prn" : d.path("run.prn"));
        prev_file saved;
        saved.name = choose ? h.path("chosen.prn") : h.path("out.prn");
        EXPECT_EQ(h.read_file("prev.dat"), saved.bytes());
    }
}

// Another instance saves a port while the menus run on the run's port: that
// port is kept, not the run's.
TEST(RunPort, APortSavedMeanwhileIsKept) {
    scratch d;
    harness h;
    h.write_file("prev.dat", saved_state(h));
    EXPECT_EQ(h.run({"-p", "file:" + d.path("run.prn")}), -1);
    prev_file other;
    other.name = h.path("other.prn");
    h.write_file("prev.dat", other.bytes());
    h.io.press(KEY_ESC);
    EXPECT_EQ(h.resume(), 0);
    EXPECT_EQ(h.read_file("prev.dat"), other.bytes());
    EXPECT_EQ(output_port.port_name, d.path("run.prn"));
}

TEST(RunPort, TheStatusLineShowsIt) {
    harness h;
    h.write_file("prev.dat", saved_state(h));
    EXPECT_EQ(h.run({"--port", "COM2:"}), -1);
    EXPECT_EQ(screen_text(66, 25, 4), "COM2");
}

// A regular file named as the port, in any way, keeps its bytes: what the
// run sends is added at its end, as for "file:NAME".
TEST(RunPort, AnExistingFileIsAddedToAtItsEnd) {
    scratch d;
    const std::string x = d.path("x.prn");
    const std::string old = "IMPORTANT DATA\n";
    const std::string job(3000, 'j');  // longer than the old bytes
    struct {
        const char* what;
        std::vector<std::string> args;
        std::string sent;
        bool recorded;  // x.prn is the port of prev.dat (Other Printer)
        bool typed;     // x.prn is typed into the Other Printer prompt
    } cases[] = {
        {"-p NAME, a row", {"-p", x, "send", "KELM", "Form Feed"}, "\f", false, false},
        {"-p NAME, a file", {"-p", x, "print", "job.prn"}, job, false, false},
        {"-p file:NAME", {"-p", "file:" + x, "send", "KELM", "Form Feed"}, "\f", false, false},
        {"the recorded port, a row", {"send", "KELM", "Form Feed"}, "\f", true, false},
        {"the recorded port, a file", {"print", "job.prn"}, job, true, false},
        {"the Other Printer prompt", {}, "\f", false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        reset_all_state();
        prev_file p;
        p.port = c.recorded ? PORT_OTHER : PORT_FILE;
        p.name = c.recorded ? x : h.path("out.prn");
        h.write_file("prev.dat", p.bytes());
        h.write_file("job.prn", job);
        h.write_file(x, old);
        if (c.typed) {
            // Select Printer Port, Other Printer, the name; the KELM menu's
            // Form Feed.
            h.io.press(KEY_END).press(KEY_ENTER).press(KEY_END).press(KEY_UP).press(KEY_ENTER);
            h.io.type(x).press(KEY_ENTER);
            h.io.press(KEY_HOME).press(KEY_ENTER).type("f").press(KEY_ESC).press(KEY_ESC);
        }
        EXPECT_EQ(h.run(c.args), 0) << h.io.err;
        EXPECT_TRUE(h.read_file(x) == old + c.sent) << "x.prn holds: " << h.read_file(x).substr(0, 40);
    }
}
