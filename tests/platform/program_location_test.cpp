#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/program_location.h"
#include "support/harness.h"

namespace fs = std::filesystem;

TEST(ProgramLocation, DataFilesBesideTheProgramThenInTheSharedFolder) {
    harness h;
    fs::create_directories(h.dir / "bin");
    fs::create_directories(h.dir / "share/printwarden");
    h.write_file("share/printwarden/gto.prn", "g");
    h.write_file("share/printwarden/cards.dat", "shared");
    h.write_file("bin/cards.dat", "own");
    fs::create_directories(h.dir / "bin/default.cds");  // a folder is no file
    const std::string bin = h.path("bin") + "/";
    struct {
        const char* name;
        std::string found;
    } cases[] = {
        {"cards.dat", bin + "cards.dat"},
        {"gto.prn", bin + "../share/printwarden/gto.prn"},
        {"default.cds", bin + "default.cds"},
    };
    for (auto& c : cases) EXPECT_EQ(find_data_file(bin, c.name), c.found) << c.name;
    // A program found in the current folder.
    EXPECT_EQ(find_data_file("", "gto.prn"), "gto.prn");

    // The user's own copy comes first.
    fs::create_directories(h.dir / "config/printwarden");
    h.write_file("config/printwarden/gto.prn", "mine");
    EXPECT_EQ(find_user_or_data_file(bin, "gto.prn"), h.path("config") + "/printwarden/gto.prn");
    EXPECT_EQ(find_user_or_data_file(bin, "cards.dat"), bin + "cards.dat");
}

TEST(ProgramLocation, UserFoldersFromTheEnvironment) {
    harness h;
    struct {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        std::string state;
    } cases[] = {
        {"/x/state", "/home/a", "/x/state/printwarden/"},
        {"/x/state//", "/home/a", "/x/state/printwarden/"},
        {nullptr, "/home/a", "/home/a/.local/state/printwarden/"},
        {"", "/home/a/", "/home/a/.local/state/printwarden/"},
        {"relative", "/home/a", "/home/a/.local/state/printwarden/"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    for (auto& c : cases) {
        auto set = [](const char* var, const char* v) { v ? setenv(var, v, 1) : unsetenv(var); };
        set("XDG_STATE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(user_state_dir(), c.state) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/b", 1);
    EXPECT_EQ(user_config_dir(), "/home/b/.config/printwarden/");
    home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
}

TEST(ProgramLocation, FoldersAndNames) {
    harness h;
    h.write_file("file", "");
    EXPECT_TRUE(folder_writable(h.path("")));
    EXPECT_TRUE(folder_writable(""));
    EXPECT_FALSE(folder_writable(h.path("file")));
    EXPECT_FALSE(folder_writable(h.path("missing")));

    EXPECT_TRUE(make_folders(h.path("a/b/c/")));
    EXPECT_TRUE(fs::is_directory(h.dir / "a/b/c"));
    EXPECT_TRUE(make_folders(h.path("a/b/c")));  // already there
    EXPECT_FALSE(make_folders(h.path("file/sub")));

    EXPECT_EQ(absolute_file_name("out.prn"), h.path("out.prn"));
    EXPECT_EQ(absolute_file_name("/dev/lp0"), "/dev/lp0");
    EXPECT_EQ(absolute_file_name(""), "");
}
