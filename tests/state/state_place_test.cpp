// Where "prev.dat" lives, the user's own command file and the installed
// layout, in whole runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "app/startup.h"
#include "state/state_place.h"
#include "state/prev_file.h"
#include "commands/command_menus.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "support/env_scope.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// A program folder no one can write to, not even root: it lies under a file.
void unwritable_program(harness& h) {
    h.write_file("plain", "");
    h.program_file = h.path("plain") + "/printwarden";
}

std::string user_state(const harness& h) { return h.path("state") + "/printwarden/"; }

// An installed program: bin/printwarden beside share/printwarden.
void installed_program(harness& h) {
    fs::create_directories(h.dir / "bin");
    fs::create_directories(h.dir / "share/printwarden");
    h.program_file = h.path("bin/printwarden");
}

// A state file whose port is the output file `port`.
std::string state_naming(const std::string& port) {
    prev_file f;
    f.name = port;
    return f.bytes();
}

}  // namespace

TEST(StatePlace, TheProgramsFolderWhenItCanBeWritten) {
    harness h;
    h.io.press(KEY_ESC);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(state_dir(), h.path(""));
    EXPECT_TRUE(fs::exists(h.path("prev.dat")));
    EXPECT_FALSE(fs::exists(h.path("state")));
}

TEST(StatePlace, ElseTheUsersStateFolderReadAndWritten) {
    harness h;
    unwritable_program(h);
    fs::create_directories(user_state(h));
    prev_file f;
    f.name = h.path("kept.prn");
    std::ofstream(user_state(h) + "prev.dat", std::ios::binary) << f.bytes();
    h.io.press(KEY_ESC);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(state_dir(), user_state(h));
    EXPECT_EQ(output_port.port_name, h.path("kept.prn"));
    EXPECT_EQ(h.io.bells, 0);  // no box
    prev_file want = f;
    std::ifstream in(user_state(h) + "prev.dat", std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, want.bytes());
    EXPECT_FALSE(fs::exists(h.path("prev.dat")));

    // A missing state folder is made.
    harness fresh;
    unwritable_program(fresh);
    fresh.io.press(KEY_ESC);
    EXPECT_EQ(fresh.run(), 0);
    EXPECT_TRUE(fs::exists(user_state(fresh) + "prev.dat"));
}

TEST(StatePlace, WrittenNowhereSaysSoOnceAndRunsOn) {
    for (bool keys : {false, true}) {
        harness h;
        unwritable_program(h);
        setenv("XDG_STATE_HOME", (h.path("plain") + "/state").c_str(), 1);
        if (!keys) {
            EXPECT_EQ(h.run(), -1);  // stops at the box, over the title screen
            EXPECT_FALSE(state_place.writable);
            EXPECT_EQ(screen_text(30, 1, 20), "ORV 5230 PrintWarden");
            EXPECT_EQ(screen_text(32, 7, 15), " ** Warning ** ");
            EXPECT_EQ(screen_text(16, 9, 48), "The settings of this run cannot be kept: neither");
            EXPECT_EQ(screen_text(25, 13, 26), "Press any key to continue.");
            EXPECT_EQ(char_at(12, 15), 0xC0);  // the bottom left corner
            EXPECT_EQ(h.io.bells, 1);
            continue;
        }
        // A key, and the main menu runs as ever; nothing more is said.
        h.io.press(KEY_ENTER).press(KEY_ESC).press(KEY_ESC);
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(h.io.bells, 1);
        EXPECT_EQ(h.io.out.find("Note:"), 2u) << h.io.out;
    }
}

TEST(StatePlace, TheUsersCommandFileReplacesTheShippedOne) {
    harness h;
    h.write_file("default.cds", "HP Shipped Row;27,69\n");
    h.write_file("mine.cds", "HP Named Row;27,69\n");
    auto hp_rows = [] {
        std::string rows;
        for (int r = menu_builtin_count(W_HP_MENU); r < command_menus[W_HP_MENU].item_count; ++r)
            rows += menu_label(W_HP_MENU, r) + std::string("|");
        return rows;
    };
    h.run();
    EXPECT_NE(hp_rows().find("Shipped Row"), std::string::npos) << hp_rows();

    fs::create_directories(h.dir / "config/printwarden");
    h.write_file("config/printwarden/default.cds", "HP My Own Row;27,69\n");
    reset_all_state();
    h.run();
    EXPECT_NE(hp_rows().find("My Own Row"), std::string::npos) << hp_rows();
    EXPECT_EQ(hp_rows().find("Shipped Row"), std::string::npos) << hp_rows();

    // A command file named on the command line is used as before.
    reset_all_state();
    h.run({"mine.cds"});
    EXPECT_NE(hp_rows().find("Named Row"), std::string::npos) << hp_rows();
}

// Run as root, the program's folder can be written: an install keeps its
// state in the user's folder all the same, and never beside the program.
TEST(StatePlace, TheInstalledLayoutKeepsItsStateInTheUsersFolder) {
    harness h;
    installed_program(h);
    h.write_file("share/printwarden/gto.prn", "the guide");
    h.use_output_file();
    h.io.press(KEY_F10).press(KEY_ESC);
    EXPECT_EQ(h.run(), 0);
    EXPECT_NE(h.port_bytes().find("the guide"), std::string::npos);
    EXPECT_EQ(state_dir(), user_state(h));
    EXPECT_TRUE(fs::exists(user_state(h) + "prev.dat"));
    EXPECT_FALSE(fs::exists(h.path("bin/prev.dat")));
    EXPECT_EQ(h.io.err, "");
}

// A prev.dat that an earlier version left beside the installed program.
TEST(StatePlace, AnEarlierVersionsStateBesideTheProgramIsMovedOnce) {
    for (bool screen : {true, false}) {
        harness h;
        installed_program(h);
        h.write_file("bin/prev.dat", state_naming(h.path("old.prn")));
        if (screen) h.io.press(KEY_ESC);
        int status = screen ? h.run() : h.run({"downloaded"});
        EXPECT_EQ(status, 0);
        EXPECT_EQ(output_port.port_name, h.path("old.prn"));
        EXPECT_FALSE(fs::exists(h.path("bin/prev.dat")));
        EXPECT_TRUE(fs::exists(user_state(h) + "prev.dat"));
        EXPECT_EQ(h.io.err, "printwarden: moved " + h.path("bin/") + "prev.dat to " + user_state(h) + "prev.dat\n");
        // The menus say it after the screen is given back, before the note.
        if (screen) {
            EXPECT_LT(h.io.out.find("Note:"), std::string::npos);
        }

        // Only once: the next run reads the new place and says nothing.
        reset_all_state();
        h.io.err.clear();
        h.write_file("bin/prev.dat", state_naming(h.path("older.prn")));
        h.io.press(KEY_ESC);
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(output_port.port_name, h.path("old.prn"));
        EXPECT_TRUE(fs::exists(h.path("bin/prev.dat")));  // left, as the new place has one
        EXPECT_EQ(h.io.err, "");
    }
}

// A file of another user's is neither read nor moved.
TEST(StatePlace, AnotherUsersFileIsNeverRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    harness h;
    installed_program(h);
    h.write_file("bin/prev.dat", state_naming(h.path("theirs.prn")));
    ASSERT_EQ(::chown(h.path("bin/prev.dat").c_str(), 65534, 65534), 0);
    h.io.press(KEY_ESC);
    EXPECT_EQ(h.run(), 0);
    EXPECT_NE(output_port.port_name, h.path("theirs.prn"));
    EXPECT_TRUE(fs::exists(h.path("bin/prev.dat")));
    EXPECT_EQ(h.io.err, "");
}

// No usable home and no XDG_STATE_HOME: the one box, nothing read from the
// install and no home made.
TEST(StatePlace, WithoutAUsableHomeNothingIsKept) {
    struct {
        const char* what;
        std::optional<std::string> home;  // relative to the harness folder
    } cases[] = {
        {"no HOME", std::nullopt},
        {"HOME missing", "nohome"},
        {"HOME a file", "plain"},
    };
    for (auto& c : cases) {
        harness h;
        installed_program(h);
        h.write_file("plain", "");
        h.write_file("bin/prev.dat", state_naming(h.path("kept.prn")));
        env_scope xdg("XDG_STATE_HOME", std::nullopt);
        env_scope home("HOME", c.home ? std::optional(h.path(*c.home)) : std::nullopt);
        h.io.press(KEY_ENTER).press(KEY_ESC);
        EXPECT_EQ(h.run(), 0) << c.what;
        EXPECT_FALSE(state_place.writable) << c.what;
        EXPECT_EQ(h.io.bells, 1) << c.what;  // the box, once
        EXPECT_NE(output_port.port_name, h.path("kept.prn")) << c.what;
        EXPECT_FALSE(fs::exists(h.dir / "nohome")) << c.what;
        EXPECT_TRUE(fs::exists(h.path("bin/prev.dat"))) << c.what;
    }
}
