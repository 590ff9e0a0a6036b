#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/net_port.h"
#include "platform/port_link.h"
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

TEST(NetPort, ClosedByThePrinterConnectsAgainOnceAtTheNextWrite) {
    harness h;  // the platform the writes report to
    tcp_sink sink;
    net_port p;
    ASSERT_TRUE(net_open(p, sink.name())) << p.reason;
    EXPECT_EQ(net_write(p, "abc", 3), 3);
    sink.wait_for(3);
    sink.hang_up();
    EXPECT_EQ(net_write(p, "def", 3), 3) << p.reason;
    EXPECT_EQ(sink.wait_for(6), "abcdef");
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
