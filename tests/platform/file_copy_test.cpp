// A regular file's bytes moved by the system into each kind of handle: the
// same bytes as a read and a write would give, or a refusal that moved none.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

#include "platform/file_copy.h"
#include "platform/files.h"
#include "support/harness.h"

namespace {

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4099);
    return bytes;
}

// Everything that arrives at `fd` until its writer closes.
std::string drain(int fd) {
    std::string got;
    char block[65536];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) != 0;)
        if (n > 0) got.append(block, static_cast<size_t>(n));
    return got;
}

}  // namespace

// The write end of a pipe or a socket pair, non-blocking as a port is,
// and the read end.
struct channel {
    int write_end = -1, read_end = -1;
};

TEST(FileCopy, MovedBytesArriveUnchanged) {
    harness h;
    const std::string bytes = pattern((5 << 20) / 2 + 3);
    h.write_file("in.bin", bytes);
    const int64_t from = 1000;  // a send that goes on from the middle
    const std::string expected = bytes.substr(from);
    h.write_file("old.prn", "before");
    struct {
        const char* into;
        std::function<channel()> open;
        const char* file;  // what to read afterwards, for a file
        std::string before;
    } cases[] = {
        {"a new file", [&] { return channel{file_create(h.path("new.prn"))}; }, "new.prn", ""},
        {"a file opened for appending", [&] { return channel{file_open_append(h.path("old.prn"))}; }, "old.prn",
         "before"},
        {"a pipe",
         [] {
             int ends[2];
             EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
             fcntl(ends[1], F_SETFL, O_NONBLOCK);
             return channel{ends[1], ends[0]};
         },
         nullptr, ""},
        {"a socket",
         [] {
             int ends[2];
             EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
             fcntl(ends[1], F_SETFL, O_NONBLOCK);
             return channel{ends[1], ends[0]};
         },
         nullptr, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.into);
        int in = file_open_read(h.path("in.bin"));
        ASSERT_GE(in, 0);
        const channel out = c.open();
        ASSERT_GE(out.write_end, 0);
        std::string got;
        std::thread reader;
        if (out.read_end >= 0) reader = std::thread([&] { got = drain(out.read_end); });
        copy_route route;
        bool refused = true;
        EXPECT_EQ(file_write_from(out.write_end, route, in, from, expected.size(), refused),
                  static_cast<long>(expected.size()));
        EXPECT_FALSE(refused);
        EXPECT_EQ(file_write(out.write_end, "!", 1), 1);  // a plain write still follows it
        file_close(out.write_end);
        if (reader.joinable()) reader.join();
        file_close(out.read_end);
        if (c.file) got = h.read_file(c.file);
        EXPECT_TRUE(got == c.before + expected + "!");
        file_close(in);
    }
}

// A handle the system moves nothing into and a source that ends early: the
// caller is told to go on itself.
TEST(FileCopy, RefusalsMoveNothing) {
    harness h;
    h.write_file("in.bin", "abc");
    int in = file_open_read(h.path("in.bin"));
    int counter = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ASSERT_GE(counter, 0);
    copy_route route;
    EXPECT_EQ(copy_from_file(route, counter, in, 0, 3), COPY_REFUSED);
    EXPECT_EQ(copy_from_file(route, counter, in, 0, 3), COPY_REFUSED);  // and remembered
    bool refused = false;
    EXPECT_EQ(file_write_from(counter, route, in, 0, 3, refused), 0);
    EXPECT_TRUE(refused);
    ::close(counter);

    int out = file_create(h.path("out.prn"));
    copy_route to_file;
    EXPECT_EQ(file_write_from(out, to_file, in, 1, 5, refused), 2);  // the file had only two more
    EXPECT_TRUE(refused);
    EXPECT_EQ(h.read_file("out.prn"), "bc");
    file_close(out);
    file_close(in);
}

// A file moved in blocks into a file has the room of all of it reserved at
// the first block; one move of a small file reserves nothing, so nothing is
// given back either.
TEST(FileCopy, RoomIsReservedOnlyForAFileOfSeveralBlocks) {
    harness h;
    for (size_t size : {size_t{4096}, RESERVE_FROM, RESERVE_FROM + 1, 3 * RESERVE_FROM}) {
        SCOPED_TRACE(size);
        const std::string bytes = pattern(size);
        h.write_file("in.bin", bytes);
        int in = file_open_read(h.path("in.bin"));
        int out = file_create(h.path("out.prn"));
        copy_route route;
        const size_t first = std::min(size, RESERVE_FROM);
        bool refused = false;
        EXPECT_EQ(file_write_from(out, route, in, 0, first, refused), static_cast<long>(first));
        EXPECT_EQ(route.reserved, size > RESERVE_FROM);
        EXPECT_EQ(file_write_from(out, route, in, static_cast<int64_t>(first), size - first, refused),
                  static_cast<long>(size - first));
        release_reserved(route, out);
        EXPECT_FALSE(route.reserved);
        EXPECT_TRUE(h.read_file("out.prn") == bytes);
        file_close(out);
        file_close(in);
    }
}
