#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/lpoptions.h"

namespace fs = std::filesystem;

namespace {

struct folder {
    fs::path dir = fs::temp_directory_path() / ("pw-lpoptions-" + std::to_string(::getpid()));
    folder() { fs::create_directories(dir / ".cups"); }
    ~folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string put(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

// The variables the lookup reads, set for one case and put back after it.
struct variables {
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::string> unset;
    void set(const char* name, const std::string& value) {
        if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        else unset.push_back(name);
        if (value.empty()) unsetenv(name);
        else setenv(name, value.c_str(), 1);
    }
    ~variables() {
        for (auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
        for (auto& n : unset) unsetenv(n.c_str());
    }
};

}  // namespace

TEST(Lpoptions, TheDefaultLineOfTheFirstFileThatHasOne) {
    folder f;
    struct {
        std::string first, second;
        const char* found;
    } cases[] = {
        {"Default laser\n", "Default office\n", "laser"},
        {"Dest laser sides=two-sided\ndefault duplex/long media=a4\n", "", "duplex"},
        {"Dest laser\n", "Default office\n", "office"},  // a Dest line chooses nothing
        {"Defaultlaser\n% Default laser\n", "", ""},
        {"Default\t laser \r\n", "", "laser"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const std::string a = f.put("a", c.first), b = f.put("b", c.second);
        EXPECT_EQ(lpoptions_default({a, b}), c.found) << c.first;
    }
    EXPECT_EQ(lpoptions_default({(f.dir / "missing").string()}), "");
}

// As lp: LPDEST, PRINTER (but "lp"), the user's file, the system's file.
TEST(Lpoptions, TheUsersChoiceComesBeforeTheSystems) {
    folder f;
    f.put(".cups/lpoptions", "Default mine\n");
    f.put("lpoptions", "Default systems\n");
    struct {
        const char* lpdest;
        const char* printer;
        bool user_file;
        const char* found;
    } cases[] = {
        {"", "", true, "mine"},          {"", "", false, "systems"},       {"", "lp", true, "mine"},
        {"", "back/room", true, "back"}, {"front", "back", true, "front"},
    };
    for (const auto& c : cases) {
        variables v;
        v.set("LPDEST", c.lpdest);
        v.set("PRINTER", c.printer);
        v.set("HOME", c.user_file ? f.dir.string() : (f.dir / "nobody").string());
        v.set("CUPS_SERVERROOT", f.dir.string());
        EXPECT_EQ(chosen_default_queue(), c.found) << c.lpdest << "|" << c.printer << "|" << c.user_file;
    }
}
