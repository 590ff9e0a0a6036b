#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/net_port.h"
#include "platform/port_link.h"
#include "support/fast_clock.h"
#include "support/harness.h"
#include "support/tcp_sink.h"

TEST(NetPort, SocketNames) {
    struct {
        const char* name;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"socket://printer", true, "printer", 9100},
        {"socket://192.168.1.20:9101", true, "192.168.1.20", 9101},
        {"socket://printer.local:9100/", true, "printer.local", 9100},
        {"socket://[::1]", true, "::1", 9100},
        {"socket://[fe80::1%eth0]:9200", true, "fe80::1%eth0", 9200},
        {"socket://", false, "", 0},
        {"socket://host:", false, "", 0},
        {"socket://host:0", false, "", 0},
        {"socket://host:65536", false, "", 0},
        {"socket://host:9x", false, "", 0},
        {"socket://[::1", false, "", 0},
        {"socket://[::1]9100", false, "", 0},
        {"socket://a/b", false, "", 0},
        {"/dev/usb/lp0", false, "", 0},
        {"SOCKET://host", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        int port = 0;
        ASSERT_EQ(parse_socket_name(c.name, host, port), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.name;
        EXPECT_EQ(port, c.port) << c.name;
    }
}

TEST(NetPort, BytesArriveUnchangedAndInOrder) {
    harness h;  // the platform the writes report to
    tcp_sink sink;
    std::string reason;
    auto link = open_port_link(sink.name(), link_open::existing, reason);
    ASSERT_TRUE(link) << reason;
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    all += std::string(200000, '\x1b');
    EXPECT_EQ(link->write(all.data(), 256), 256);
    EXPECT_EQ(link->write(all.data() + 256, all.size() - 256), static_cast<long>(all.size() - 256));
    EXPECT_EQ(sink.wait_for(all.size()), all);
    EXPECT_EQ(sink.connections(), 1);
}

TEST(NetPort, AnIpv6Address) {
    harness h;
    tcp_sink sink(true);
    if (sink.port == 0) GTEST_SKIP() << "no ::1 on this machine";
    net_port p;
    ASSERT_TRUE(net_open(p, sink.name())) << p.reason;
    EXPECT_EQ(net_write(p, "v6", 2), 2);
    EXPECT_EQ(sink.wait_for(2), "v6");
}

// Opened for later, a network printer is first reached by the first write:
// one that is off line holds nothing up before.
TEST(NetPort, OpenedForLaterConnectsAtTheFirstWrite) {
    harness h;
    tcp_sink sink;
    std::string reason;
    auto link = open_port_link(sink.name(), link_open::later, reason);
    ASSERT_TRUE(link);
    EXPECT_EQ(sink.connections(), 0);
    EXPECT_EQ(link->write("abc", 3), 3) << link->reason();
    EXPECT_EQ(sink.wait_for(3), "abc");
    EXPECT_EQ(sink.connections(), 1);

    auto refused = open_port_link("socket://127.0.0.1:" + std::to_string(refused_port()), link_open::later, reason);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->write("x", 1), 0);
    EXPECT_EQ(refused->reason(), "Connection refused");
    EXPECT_FALSE(open_port_link("socket://host:0", link_open::later, reason));
    EXPECT_EQ(reason, "Not a printer address: socket://HOST[:PORT]");
}

// Sends `total` bytes as a file is sent, block by block, until a write
// comes back short; the bytes that went.
long send_blocks(net_port& p, size_t total) {
    const std::string block(131072, 'b');
    long sent = 0;
    while (static_cast<size_t>(sent) < total) {
        long n = net_write(p, block.data(), block.size());
        sent += n;
        if (n != static_cast<long>(block.size())) break;
    }
    return sent;
}

// Between actions a connection the printer closed is made again; inside an
// action it is not: the action is given up, and nothing more of it goes.
TEST(NetPort, ClosedBetweenActionsConnectsAgainButNeverInsideOne) {
    harness h;  // the platform the writes report to
    tcp_sink sink;
    net_port p;
    ASSERT_TRUE(net_open(p, sink.name())) << p.reason;
    EXPECT_EQ(net_write(p, "abc", 3), 3);
    EXPECT_TRUE(net_deliver(p));
    net_end_action(p);
    sink.wait_for(3);
    sink.hang_up();
    EXPECT_EQ(net_write(p, "def", 3), 3) << p.reason;
    EXPECT_EQ(sink.wait_for(6), "abcdef");
    EXPECT_EQ(sink.connections(), 2);

    sink.hang_up();
    EXPECT_EQ(net_write(p, "ghi", 3), 0);
    EXPECT_EQ(p.reason.rfind("The printer ", 0), 0u) << p.reason;
    EXPECT_EQ(p.taken, 3);  // the action's bytes the printer took
    EXPECT_FALSE(p.stopped);
    // The rest of the action goes nowhere, quietly.
    EXPECT_EQ(net_write(p, "jkl", 3), 0);
    EXPECT_TRUE(p.stopped);
    EXPECT_FALSE(net_deliver(p));
    EXPECT_EQ(sink.connections(), 2);
    net_end_action(p);
    EXPECT_EQ(net_write(p, "mno", 3), 3) << p.reason;
    EXPECT_EQ(sink.wait_for(9), "abcdefmno");
    EXPECT_EQ(sink.connections(), 3);
}

// A printer that ends the connection part way through a long action: the
// write that finds it so comes back short, tells how far the printer got,
// and no second connection takes the rest.
TEST(NetPort, APrinterThatResetsOrClosesPartWayGivesTheActionUp) {
    harness h;
    for (bool reset : {true, false}) {
        tcp_sink sink;
        sink.end_after(200 * 1024, reset);
        net_port p;
        ASSERT_TRUE(net_open(p, sink.name())) << p.reason;
        long sent = send_blocks(p, 20 << 20);
        EXPECT_LT(sent, 20 << 20) << reset;
        EXPECT_TRUE(p.given_up) << reset;
        EXPECT_GE(p.taken, 200 * 1024) << reset;
        EXPECT_LE(p.taken, sent) << reset;
        EXPECT_EQ(sink.bytes().size(), 200u * 1024) << reset;
        EXPECT_EQ(sink.connections(), 1) << reset;
    }
}

// Done means taken: a printer that never reads fails the delivery at the
// write timeout (here on a fast clock), one that reads slowly is waited
// for however long it takes, and a good one gets every byte.
TEST(NetPort, DeliveryWaitsAsLongAsThePrinterTakesBytes) {
    struct {
        const char* printer;
        bool stalled;
        size_t slow_bytes;  // 0: reads as fast as it can
        bool delivered;
    } cases[] = {
        {"never reads", true, 0, false},
        {"reads slowly", false, 4096, true},
        {"good", false, 0, true},
    };
    for (const auto& c : cases) {
        harness h;
        tcp_sink sink;
        sink.stall(c.stalled);
        if (c.slow_bytes) sink.read_slowly(c.slow_bytes, 4);
        net_port p;
        ASSERT_TRUE(net_open(p, sink.name())) << p.reason;
        fast_clock clock(h.io, c.slow_bytes ? 1 : 100);
        // What a printer that never reads leaves in the system's buffers.
        const size_t size = c.stalled ? (512 << 10) : c.slow_bytes ? (1 << 20) : (4 << 20);
        EXPECT_EQ(send_blocks(p, size), static_cast<long>(size)) << c.printer << ": " << p.reason;
        EXPECT_EQ(net_deliver(p), c.delivered) << c.printer << ": " << p.reason;
        if (!c.delivered) {
            EXPECT_EQ(p.reason, "No answer for 30 seconds") << c.printer;
            continue;
        }
        EXPECT_EQ(net_unacknowledged(p), 0) << c.printer;
        EXPECT_EQ(sink.wait_for(size).size(), size) << c.printer;
    }
}

// Given up (stopped by the user, or failed), the connection is reset: what
// the printer had not taken never reaches it, and the next action starts
// on a new connection.
TEST(NetPort, AnAbandonedActionNeverReachesThePrinter) {
    harness h;
    tcp_sink sink;
    net_port p;
    ASSERT_TRUE(net_open(p, sink.name())) << p.reason;
    EXPECT_EQ(net_write(p, "first", 5), 5);
    ASSERT_TRUE(net_deliver(p));
    net_end_action(p);
    sink.stall(true);
    EXPECT_EQ(send_blocks(p, 1 << 20), 1 << 20);
    net_abandon(p);
    EXPECT_EQ(net_write(p, "more", 4), 0);
    net_end_action(p);
    sink.stall(false);
    EXPECT_EQ(net_write(p, "next", 4), 4) << p.reason;
    ASSERT_TRUE(net_deliver(p));
    // What the printer's system had taken before the reset it may still
    // read; the rest of the queue is gone.
    const std::string got = sink.wait_for_end("next");
    EXPECT_EQ(got.substr(0, 5), "first");
    EXPECT_EQ(got.substr(got.size() - 4), "next");
    EXPECT_LT(got.size(), 9u + (1 << 20));
    EXPECT_EQ(sink.connections(), 2);
}

TEST(NetPort, StalledPrinterEndsTheWriteShort) {
    harness h;  // the platform the writes report to
    tcp_sink sink;
    net_port p;
    ASSERT_TRUE(net_open(p, sink.name())) << p.reason;
    sink.stall(true);
    int old = write_timeout_seconds();
    set_write_timeout_seconds(0);
    std::string big(64 << 20, 'x');
    long n = net_write(p, big.data(), big.size());
    set_write_timeout_seconds(old);
    EXPECT_LT(n, static_cast<long>(big.size()));
    EXPECT_EQ(p.reason, "No answer for 0 seconds");
    // Nothing was lost: what the write reported went out and arrives once
    // the printer reads again.
    sink.stall(false);
    EXPECT_EQ(sink.wait_for(static_cast<size_t>(n)).size(), static_cast<size_t>(n));
}

TEST(NetPort, FailuresNameTheReason) {
    harness h;  // the platform the writes report to
    struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {"socket://127.0.0.1:" + std::to_string(refused_port()), "Connection refused"},
        {"socket://127.0.0.1:99999", "Not a printer address: socket://HOST[:PORT]"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(open_port_link(c.name, link_open::existing, reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
    // After a refused reconnect the write fails with that reason.
    tcp_sink* sink = new tcp_sink;
    net_port p;
    ASSERT_TRUE(net_open(p, sink->name()));
    sink->hang_up();
    delete sink;
    EXPECT_EQ(net_write(p, "x", 1), 0);
    EXPECT_EQ(p.reason, "Connection refused");
}

TEST(NetPort, AStalledWriteEndsWhenTheUserStops) {
    harness h;  // the platform the writes report to
    tcp_sink sink;
    net_port p;
    ASSERT_TRUE(net_open(p, sink.name())) << p.reason;
    sink.stall(true);
    std::string big(64 << 20, 'x');
    {
        write_stop_scope scope([] { return true; });
        EXPECT_LT(net_write(p, big.data(), big.size()), static_cast<long>(big.size()));
    }
    EXPECT_TRUE(p.stopped);
    EXPECT_EQ(p.reason, "Stopped");
    // The connection stays: the next write goes on where it is.
    sink.stall(false);
    EXPECT_EQ(net_write(p, "y", 1), 1);
    EXPECT_FALSE(p.stopped);
}
