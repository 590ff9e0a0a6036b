#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "platform/files.h"
#include "support/harness.h"

TEST(Files, FifoWithoutReaderFailsToOpenInsteadOfBlocking) {
    harness h;
    ASSERT_EQ(mkfifo(h.path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(file_open_write(h.path("pipe")), NO_HANDLE);
}

TEST(Files, StuckReaderGivesAShortWrite) {
    harness h;
    ASSERT_EQ(mkfifo(h.path("pipe").c_str(), 0600), 0);
    int reader = ::open(h.path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    int fd = file_open_write(h.path("pipe"));
    ASSERT_GE(fd, 0);
    int old = write_timeout_seconds();
    set_write_timeout_seconds(0);
    std::vector<char> big(4 << 20, 'x');
    long n = file_write(fd, big.data(), big.size());
    EXPECT_GT(n, 0);
    EXPECT_LT(n, static_cast<long>(big.size()));
    ::close(reader);
    // The reader has gone: the next write fails at once.
    install_critical_error_handler();
    EXPECT_EQ(file_write(fd, "x", 1), 0);
    set_write_timeout_seconds(old);
    file_close(fd);
}

TEST(Files, FullDeviceIsAShortWrite) {
    int fd = file_open_write("/dev/full");
    ASSERT_GE(fd, 0) << "no /dev/full";
    EXPECT_EQ(file_write(fd, "abc", 3), 0);
    file_close(fd);
}

TEST(Files, ReadLengthSeekAndEnd) {
    harness h;
    h.write_file("f", "hello");
    int fd = file_open_read(h.path("f"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(file_length(fd), 5);
    char buf[8] = {};
    EXPECT_EQ(file_read(fd, buf, 3), 3);
    EXPECT_EQ(file_read(fd, buf, 8), 2);
    EXPECT_EQ(file_seek(fd, 1), 1);
    EXPECT_EQ(file_read(fd, buf, 1), 1);
    EXPECT_EQ(buf[0], 'e');
    file_close(fd);
    EXPECT_EQ(file_open_read(h.path("missing")), NO_HANDLE);
    EXPECT_EQ(file_open_read(h.dir.string()), NO_HANDLE);
}

// What the opener tells of each kind of source: which the system may move,
// which is read until its end, and a length only where it is the bytes'.
TEST(Files, TheOpenerTellsWhatItOpened) {
    harness h;
    h.write_file("f", "hello");
    h.write_file("empty", "");
    ASSERT_EQ(mkfifo(h.path("fifo").c_str(), 0600), 0);
    struct {
        std::string name;
        file_facts want;
    } cases[] = {
        {h.path("f"), {.own_blocks = true, .length = 5}},
        {h.path("empty"), {.stream = true}},
        {h.path("fifo"), {.stream = true, .pipe = true}},
        {"/proc/version", {.stream = true}},
        // Says 4096 bytes and holds a few: read, never moved.
        {"/sys/kernel/uevent_seqnum", {.length = 4096}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        file_facts got;
        int fd = file_open_read(c.name, got);
        if (fd == NO_HANDLE && c.name[0] == '/' && c.name.rfind(h.dir.string(), 0) != 0)
            continue;  // not on this system
        ASSERT_GE(fd, 0);
        EXPECT_EQ(got.stream, c.want.stream);
        EXPECT_EQ(got.pipe, c.want.pipe);
        EXPECT_EQ(got.own_blocks, c.want.own_blocks);
        EXPECT_EQ(got.length, c.want.length);
        file_close(fd);
    }
}

TEST(DirSearch, WildcardsCaseAndOrdinaryFilesOnly) {
    harness h;
    for (const char* n : {"A.DLF", "b.dlf", "c.txt", ".hidden.dlf", "noext"}) h.write_file(n, "x");
    std::filesystem::create_directory(h.dir / "dir.dlf");
    // Links count by what they point at; a FIFO is no ordinary file.
    std::filesystem::create_symlink(h.dir / "b.dlf", h.dir / "link.dlf");
    std::filesystem::create_symlink(h.dir / "dir.dlf", h.dir / "dirlink.dlf");
    std::filesystem::create_symlink(h.dir / "gone", h.dir / "dangling.dlf");
    ASSERT_EQ(mkfifo(h.path("pipe.dlf").c_str(), 0600), 0);
    auto names = [&](const std::string& pattern) {
        std::vector<std::string> out;
        dir_search s;
        std::string name;
        for (bool ok = dir_find_first(h.path(pattern), s, name); ok; ok = dir_find_next(s, name)) out.push_back(name);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names("*.dlf"), (std::vector<std::string>{"A.DLF", "b.dlf", "link.dlf"}));
    EXPECT_EQ(names("*.*"), (std::vector<std::string>{"A.DLF", "b.dlf", "c.txt", "link.dlf", "noext"}));
    EXPECT_EQ(names("?.TXT"), (std::vector<std::string>{"c.txt"}));
    EXPECT_TRUE(names("*.pfb").empty());
    dir_search s;
    std::string name;
    EXPECT_FALSE(dir_find_first(h.path("nowhere/*.*"), s, name));
}

TEST(Files, FoundFileOpensWithoutHangingOnWhatReplacedIt) {
    harness h;
    h.write_file("f", "hello");
    ASSERT_EQ(mkfifo(h.path("pipe").c_str(), 0600), 0);
    char buf[8] = {};
    struct {
        std::string path;
        long read;  // what the first read gives
    } cases[] = {{h.path("f"), 5}, {h.path("pipe"), 0}, {h.dir.string(), -1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        int fd = file_open_found(c.path);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(file_read(fd, buf, sizeof buf), c.read);
        file_close(fd);
    }
    EXPECT_EQ(file_open_found(h.path("missing")), NO_HANDLE);
}

// A stop check set while another is in force (a box inside a send) gives
// the outer one back when it ends.
TEST(Files, AStopCheckInsideAnotherGivesItBack) {
    EXPECT_FALSE(write_stop_asked());
    {
        write_stop_scope outer([] { return true; });
        {
            write_stop_scope inner([] { return false; });
            EXPECT_FALSE(write_stop_asked());
        }
        EXPECT_TRUE(write_stop_asked());
    }
    EXPECT_FALSE(write_stop_asked());
}
