#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/port_link.h"
#include "platform/port_reason.h"
#include "support/harness.h"

TEST(PortLink, FilesByHowTheyAreOpened) {
    harness h;
    h.write_file("out.prn", "old");
    std::string reason;
    {
        auto link = open_port_link(h.path("out.prn"), link_open::append, reason);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->write("+", 1), 1);
    }
    EXPECT_EQ(h.read_file("out.prn"), "old+");
    {
        auto link = open_port_link(h.path("out.prn"), link_open::create, reason);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->write("new", 3), 3);
    }
    EXPECT_EQ(h.read_file("out.prn"), "new");
    // A printer name is never created.
    EXPECT_FALSE(open_port_link(h.path("missing"), link_open::existing, reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(access(h.path("missing").c_str(), F_OK) == 0);
    // An output file named like a printer address is a path all the same.
    EXPECT_FALSE(open_port_link("socket://x", link_open::create, reason));
    EXPECT_EQ(reason, "No such file or directory");
}

// A send into an output file that stops after its first block: the room
// taken for the whole input is given back however the action ends, and the
// file holds what was sent.
TEST(PortLink, AFileSendCutShortKeepsNoRoomPastItsEnd) {
    harness h;
    constexpr size_t INPUT = 8 << 20, SENT = 1 << 20;
    std::string input(INPUT, '\0');
    for (size_t i = 0; i < INPUT; ++i) input[i] = static_cast<char>(i * 13 + i / 4093);
    h.write_file("in.bin", input);
    const int in = open(h.path("in.bin").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    auto allocated = [&] {
        struct stat st {};
        EXPECT_EQ(stat(h.path("out.prn").c_str(), &st), 0);
        return static_cast<size_t>(st.st_blocks) * 512;
    };
    const struct {
        const char* ends_by;
        void (*end)(std::unique_ptr<port_link>&);
    } cases[] = {
        {"the end of the action", [](std::unique_ptr<port_link>& l) { EXPECT_TRUE(l->end_job()); }},
        {"a stop", [](std::unique_ptr<port_link>& l) { l->abandon(); }},
        {"the port closed", [](std::unique_ptr<port_link>& l) { l.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ends_by);
        h.write_file("out.prn", "old");
        std::string reason;
        auto link = open_port_link(h.path("out.prn"), link_open::append, reason);
        ASSERT_TRUE(link) << reason;
        bool refused = false;
        ASSERT_EQ(link->write_from(in, 0, SENT, refused), static_cast<long>(SENT));
        const bool room_taken = allocated() >= INPUT;  // where the file system reserves
        c.end(link);
        if (room_taken) {
            EXPECT_LT(allocated(), INPUT / 2);
        }
        EXPECT_TRUE(h.read_file("out.prn") == "old" + input.substr(0, SENT));
    }
    close(in);
}

// An output file continued at its end takes each move of a file and each
// plain write after what is already there, also after another writer's
// bytes that came in between.
TEST(PortLink, AnOutputFileIsContinuedAtItsEnd) {
    harness h;
    h.write_file("in.bin", "<file>");
    h.write_file("out.prn", "old");
    const int in = open(h.path("in.bin").c_str(), O_RDONLY | O_CLOEXEC);
    const int other = open(h.path("out.prn").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(in, 0);
    ASSERT_GE(other, 0);
    std::string reason;
    auto link = open_port_link(h.path("out.prn"), link_open::append, reason);
    ASSERT_TRUE(link) << reason;
    bool refused = false;
    auto move = [&] { EXPECT_EQ(link->write_from(in, 0, 6, refused), 6); };
    auto plain = [&] { EXPECT_EQ(link->write("+", 1), 1); };
    auto outside = [&] { EXPECT_EQ(::write(other, "x", 1), 1); };
    move();
    outside();
    move();
    outside();
    plain();
    outside();
    move();
    plain();
    EXPECT_FALSE(refused);
    EXPECT_EQ(h.read_file("out.prn"), "old<file>x<file>x+x<file>+");
    close(other);
    close(in);
}

TEST(PortLink, FailedWritesTellWhy) {
    std::string reason;
    auto full = open_port_link("/dev/full", link_open::existing, reason);
    if (!full) GTEST_SKIP() << "no /dev/full: " << reason;
    EXPECT_EQ(full->write("abc", 3), 0);
    EXPECT_EQ(full->reason(), "No space left on device");
}

TEST(PortReason, RefusedDeviceNamesItsGroup) {
    harness h;
    EXPECT_EQ(system_reason(EACCES, h.path("missing")), "Permission denied");
    EXPECT_EQ(system_reason(ECONNREFUSED), "Connection refused");
    // A printer device of group lp, as udev makes /dev/usb/lp0.
    h.write_file("plain", "");
    EXPECT_EQ(system_reason(EACCES, h.path("plain")), "Permission denied");
    const struct group* lp = getgrnam("lp");
    if (!lp) GTEST_SKIP() << "no group lp here";
    if (mknod(h.path("lp0").c_str(), S_IFCHR | 0660, makedev(1, 3)) != 0 ||
        chown(h.path("lp0").c_str(), 0, lp->gr_gid) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs root)";
    EXPECT_EQ(system_reason(EACCES, h.path("lp0")), "Permission denied: add yourself to group lp");
}

TEST(PortLink, FirstUsbPrinterByNumber) {
    harness h;
    EXPECT_EQ(first_usb_printer(h.path("usb")), "");
    std::filesystem::create_directory(h.path("usb"));
    EXPECT_EQ(first_usb_printer(h.path("usb")), "");
    for (const char* n : {"lp10", "hiddev0", "lp2", "lpx", "lp"}) h.write_file(std::string("usb/") + n, "");
    EXPECT_EQ(first_usb_printer(h.path("usb")), h.path("usb/lp2"));
}
