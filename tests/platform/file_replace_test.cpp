#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/file_replace.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

struct replace_fixture : ::testing::Test {
    harness h;
    std::string target = h.path("prev.dat");
    std::vector<std::string> suffixes;  // handed out in turn, then "z0", "z1", ...
    size_t next = 0;
    void SetUp() override {
        set_temp_suffix_source(
            [this] { return next < suffixes.size() ? suffixes[next++] : "z" + std::to_string(next++); });
    }
    void TearDown() override { set_temp_suffix_source(nullptr); }
    // Every name in the folder.
    std::set<std::string> folder() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(h.dir)) names.insert(e.path().filename().string());
        return names;
    }
};

}  // namespace

TEST_F(replace_fixture, WritesANewFileAndReplacesAnOldOne) {
    ASSERT_TRUE(replace_file(target, "first"));
    EXPECT_EQ(h.read_file("prev.dat"), "first");
    ASSERT_TRUE(replace_file(target, "second, longer"));
    EXPECT_EQ(h.read_file("prev.dat"), "second, longer");
    EXPECT_EQ(folder(), std::set<std::string>{"prev.dat"});
    // A name without a folder is the current folder.
    ASSERT_TRUE(replace_file("other.dat", "x"));
    EXPECT_EQ(h.read_file("other.dat"), "x");
}

TEST_F(replace_fixture, PlantedSymlinksAreNeverFollowed) {
    h.write_file("victim", "keep");
    // At the first two temporary names: a link to a file and a dangling link.
    suffixes = {"a", "b"};
    const std::string a = temp_file_name(target, "a"), b = temp_file_name(target, "b");
    fs::create_symlink(h.path("victim"), a);
    fs::create_symlink(h.path("made-through-link"), b);
    // And at the file itself: the link is replaced, its target untouched.
    fs::create_symlink(h.path("victim"), target);
    ASSERT_TRUE(replace_file(target, "state"));
    EXPECT_EQ(h.read_file("victim"), "keep");
    EXPECT_FALSE(fs::exists(h.path("made-through-link")));
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(h.read_file("prev.dat"), "state");
    EXPECT_TRUE(fs::is_symlink(a));
    EXPECT_TRUE(fs::is_symlink(b));
    EXPECT_EQ(folder(), (std::set<std::string>{"prev.dat", fs::path(a).filename(), fs::path(b).filename(), "victim"}));
}

TEST_F(replace_fixture, AFailureLeavesTheOldFileWholeAndNoTemporaryFile) {
    // Every temporary name taken.
    h.write_file("prev.dat", "old");
    suffixes.assign(200, "a");
    const std::string taken = temp_file_name(target, "a");
    h.write_file(fs::path(taken).filename(), "someone's");
    EXPECT_FALSE(replace_file(target, "new"));
    EXPECT_EQ(h.read_file("prev.dat"), "old");
    EXPECT_EQ(h.read_file(fs::path(taken).filename()), "someone's");
    fs::remove(taken);
    suffixes.clear();

    // The rename fails: a folder stands where the file goes.
    fs::create_directories(h.path("dir.dat/inside"));
    EXPECT_FALSE(replace_file(h.path("dir.dat"), "new"));
    EXPECT_TRUE(fs::is_directory(h.path("dir.dat/inside")));
    fs::remove_all(h.path("dir.dat"));

    // A folder that is not there.
    EXPECT_FALSE(replace_file(h.path("missing/prev.dat"), "new"));

    // The write fails: the file size limit stops it.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    small.rlim_cur = 2;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = replace_file(target, "longer than two bytes");
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);

    EXPECT_EQ(h.read_file("prev.dat"), "old");
    EXPECT_EQ(folder(), std::set<std::string>{"prev.dat"});
}

// What killed saves leave is removed: only the temporary names, only
// ordinary files of this user with no other name, only old ones unless no
// writer can be at work; a link is never followed. The user's own names
// beside the file are never touched.
TEST_F(replace_fixture, StaleTemporaryFilesOfKilledSavesAreRemoved) {
    h.write_file("victim", "keep");
    const auto temp = [&](const char* suffix) { return fs::path(temp_file_name(target, suffix)).filename().string(); };
    enum how { PLAIN, SYMLINK, HARD_LINK };
    struct {
        std::string name;
        how made;
        bool old;
        bool removed_any_age;  // with no writer at work
        bool removed_old;      // otherwise
    } cases[] = {
        {temp("Ab3xYz"), PLAIN, true, true, true},
        {temp("Qw9rT2"), PLAIN, false, true, false},
        {temp("LINK01"), SYMLINK, true, false, false},
        {temp("HARD01"), HARD_LINK, true, false, false},
        {temp("ABCDEFG"), PLAIN, true, false, false},
        {temp("AB-DEF"), PLAIN, true, false, false},
        {"prev.dat.lock", PLAIN, true, false, false},
        {"prev.dat.Ab3xYz", PLAIN, true, false, false},
        {"prev.dat.backup", PLAIN, true, false, false},
        {"prev.dat.HARD12", HARD_LINK, true, false, false},
        {"." + temp("Ab3xYz"), PLAIN, true, false, false},
        {fs::path(temp_file_name(h.path("other.dat"), "ABCDEF")).filename(), PLAIN, true, false, false},
    };
    for (bool no_writer : {false, true}) {
        for (const auto& c : cases) {
            if (c.made == SYMLINK) fs::create_symlink(h.path("victim"), h.path(c.name));
            else if (c.made == HARD_LINK) fs::create_hard_link(h.path("victim"), h.path(c.name));
            else h.write_file(c.name, "partial");
            if (c.old) fs::last_write_time(h.dir / c.name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
        }
        remove_stale_temp_files(target, no_writer);
        for (const auto& c : cases) {
            const bool removed = no_writer ? c.removed_any_age : c.removed_old;
            EXPECT_EQ(!fs::is_symlink(h.dir / c.name) && !fs::exists(h.dir / c.name), removed)
                << c.name << (no_writer ? " (no writer)" : "");
            std::error_code ec;
            fs::remove(h.dir / c.name, ec);
        }
    }
    EXPECT_EQ(h.read_file("victim"), "keep");
}

// Saves killed at any point leave temporary files; the next save that
// holds the writers' lock leaves none and the file whole.
TEST_F(replace_fixture, KilledSavesLeaveNothingAfterTheNextOne) {
    set_temp_suffix_source(nullptr);
    const std::string big(4 << 20, 's');
    const std::string temp_prefix = fs::path(temp_file_name(target, "")).filename();
    auto temporary_files = [&] {
        int n = 0;
        for (const std::string& name : folder()) n += name.compare(0, temp_prefix.size(), temp_prefix) == 0;
        return n;
    };
    for (int i = 0; i < 12; ++i) {
        const int before = temporary_files();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) replace_file(target, big);
        }
        // Killed as soon as one of its temporary files is there.
        while (temporary_files() == before) {
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_GT(temporary_files(), 0);
    remove_stale_temp_files(target, true);
    ASSERT_TRUE(replace_file(target, "whole"));
    EXPECT_EQ(folder(), std::set<std::string>{"prev.dat"});
    EXPECT_EQ(h.read_file("prev.dat"), "whole");
}
