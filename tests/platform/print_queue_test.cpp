#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "platform/port_link.h"
#include "platform/print_queue.h"
#include "support/private_cupsd.h"
#include "support/harness.h"
#include "support/tcp_sink.h"

namespace {
std::string all_bytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s + std::string(100000, '\x0c');
}
}  // namespace

// One service for the whole suite: starting cupsd takes a moment.
class PrintQueue : public testing::Test {
protected:
    static private_cupsd* service;
    static void SetUpTestSuite() { service = new private_cupsd; }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }
    void SetUp() override {
        if (!service->unavailable.empty()) GTEST_SKIP() << service->unavailable;
    }
};
private_cupsd* PrintQueue::service = nullptr;

TEST_F(PrintQueue, EachJobReachesThePrinterUnchangedAndInOrder) {
    harness h;  // the platform the writes report to
    tcp_sink printer;
    ASSERT_TRUE(service->add_raw_queue("laser", printer.name()));
    std::string reason;
    auto link = open_port_link("cups:laser", link_open::existing, reason);
    ASSERT_TRUE(link) << reason;
    std::string first = all_bytes(), second =
                                         "\x1b"
                                         "E second job";
    EXPECT_EQ(link->write(first.data(), 10), 10);
    EXPECT_EQ(link->write(first.data() + 10, first.size() - 10), static_cast<long>(first.size() - 10));
    link->end_job();
    EXPECT_EQ(printer.wait_for(first.size()), first);
    EXPECT_EQ(link->write(second.data(), second.size()), static_cast<long>(second.size()));
    link->end_job();
    EXPECT_EQ(printer.wait_for(first.size() + second.size()), first + second);
    EXPECT_EQ(printer.connections(), 2);  // one job each
}

TEST_F(PrintQueue, DefaultDestinationAndMissingQueues) {
    harness h;  // the platform the writes report to
    tcp_sink printer;
    std::string reason;
    EXPECT_FALSE(open_port_link("cups:", link_open::existing, reason));
    EXPECT_EQ(reason, "No default queue");
    EXPECT_FALSE(open_port_link("cups:nosuchqueue", link_open::existing, reason));
    EXPECT_EQ(reason, "No such queue");
    ASSERT_TRUE(service->add_raw_queue("office", printer.name(), true));
    print_queue q;
    ASSERT_TRUE(queue_open(q, "cups:")) << q.reason;
    EXPECT_EQ(q.queue, "office");
    EXPECT_EQ(queue_write(q, "hello", 5), 5);
    queue_close(q);  // ends the job as well
    EXPECT_EQ(printer.wait_for(5), "hello");
}

// Nothing takes the connection, on a host or at a local socket.
TEST(PrintQueueService, AServiceThatIsNotRunningIsTheReason) {
    harness h;
    for (std::string server : {"127.0.0.1:" + std::to_string(refused_port()), h.path("cups.sock")}) {
        point_cups_client(server.c_str());
        std::string reason;
        EXPECT_FALSE(open_port_link("cups:laser", link_open::existing, reason)) << server;
        point_cups_client(nullptr);
        EXPECT_EQ(reason, "Print service not running") << server;
    }
}

// A job the service keeps from the printer is told after its end; a queue
// that takes no jobs refuses it with the service's reason.
TEST_F(PrintQueue, AStoppedQueueOrAHeldJobIsToldAndARejectingQueueRefuses) {
    harness h;
    tcp_sink printer;
    struct {
        const char* queue;
        const char* setup;
        bool taken;
        const char* said;  // the note, or the reason of the refusal
    } cases[] = {
        {"stopped", "cupsdisable stopped", true, "queue stopped is stopped: job "},
        {"held", "lpadmin -p held -o job-hold-until-default=indefinite", true, "queue held holds job "},
        {"rejecting", "cupsreject rejecting", false, "not accepting jobs"},
        {"running", "true", true, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(service->add_raw_queue(c.queue, printer.name()));
        ASSERT_TRUE(service->tool(c.setup)) << c.setup;
        std::string reason;
        auto link = open_port_link(std::string("cups:") + c.queue, link_open::existing, reason);
        ASSERT_TRUE(link) << reason;
        EXPECT_EQ(link->write("job", 3), c.taken ? 3 : 0) << c.queue;
        if (!c.taken) {
            EXPECT_NE(link->reason().find(c.said), std::string::npos) << link->reason();
            continue;
        }
        EXPECT_TRUE(link->end_job()) << c.queue << ": " << link->reason();
        EXPECT_EQ(link->note().substr(0, std::string(c.said).size()), c.said) << link->note();
    }
}

// A job given up (the service did not answer in time, or the user stopped)
// is cancelled, if need be once the service answers again, so that no cut
// job prints later.
TEST_F(PrintQueue, AJobGivenUpIsCancelled) {
    harness h;
    tcp_sink printer;
    ASSERT_TRUE(service->add_raw_queue("cut", printer.name()));
    ASSERT_TRUE(service->tool("cupsdisable cut"));  // the jobs stay to be counted
    int old = write_timeout_seconds();
    set_write_timeout_seconds(0);
    std::string reason;
    auto link = open_port_link("cups:cut", link_open::existing, reason);
    ASSERT_TRUE(link) << reason;
    const std::string big(64 << 20, 'x');
    EXPECT_EQ(link->write("a", 1), 1);
    service->pause(true);
    EXPECT_EQ(link->write(big.data(), big.size()), 0);
    service->pause(false);
    EXPECT_EQ(link->reason(), "Print service not answering");
    EXPECT_EQ(link->write("b", 1), 1);  // first the cut job goes
    EXPECT_EQ(service->active_jobs("cut"), 1);
    link->abandon();  // stopped by the user
    EXPECT_EQ(service->active_jobs("cut"), 0);
    set_write_timeout_seconds(old);
}

// A service that stops in the middle of a job is given up once: it keeps
// the write waiting no longer than the write timeout, or a second after
// the user stopped, and the job is not asked about again then (that would
// wait as long once more) but cancelled once the service answers again, at
// the latest as the queue is closed.
TEST_F(PrintQueue, AServiceThatStopsMidJobIsGivenUpOnce) {
    harness h;
    tcp_sink printer;
    ASSERT_TRUE(service->add_raw_queue("stops", printer.name()));
    ASSERT_TRUE(service->tool("cupsdisable stops"));  // the jobs stay to be counted
    const int old = write_timeout_seconds();
    set_write_timeout_seconds(1);
    const std::string big(64 << 20, 'x');
    for (bool user_stops : {false, true}) {
        SCOPED_TRACE(user_stops ? "the user stops" : "the rule");
        {
            print_queue q;
            ASSERT_TRUE(queue_open(q, "cups:stops")) << q.reason;
            EXPECT_EQ(queue_write(q, "a", 1), 1);
            service->pause(true);
            {
                write_stop_scope scope(user_stops ? [] { return true; } : [] { return false; });
                EXPECT_EQ(queue_write(q, big.data(), big.size()), 0);
            }
            EXPECT_EQ(q.reason, user_stops ? "Stopped" : "Print service not answering");
            EXPECT_LE(q.kept_waiting_ms, user_stops ? 1000 : write_timeout_seconds() * 1000 + QUEUE_LOOK_MS);
            service->pause(false);
        }
        EXPECT_EQ(service->active_jobs("stops"), 0);
    }
    set_write_timeout_seconds(old);
}

// A service that takes the connection and never answers (a tcp_sink reads
// and sends nothing): the open gives up after the write timeout, or at
// once when the user stops it.
TEST(PrintQueueService, ASilentServiceIsGivenUpAtOpen) {
    harness h;  // the platform the writes report to
    tcp_sink silent;
    std::string server = "127.0.0.1:" + std::to_string(silent.port);
    point_cups_client(server.c_str());
    int old = write_timeout_seconds();
    set_write_timeout_seconds(0);
    struct {
        const char* name;
        bool user_stops;
        const char* reason;
    } cases[] = {{"cups:laser", false, "Print service not answering"},
                 {"cups:", false, "Print service not answering"},
                 {"cups:laser", true, "Stopped"}};
    for (const auto& c : cases) {
        std::string reason;
        write_stop_scope scope(c.user_stops ? [] { return true; } : [] { return false; });
        EXPECT_FALSE(open_port_link(c.name, link_open::existing, reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
    // Opened for later (at the start of a run), the service is first asked
    // by the first write.
    int asked = silent.connections();
    std::string reason;
    auto link = open_port_link("cups:laser", link_open::later, reason);
    ASSERT_TRUE(link) << reason;
    EXPECT_EQ(silent.connections(), asked);
    EXPECT_EQ(link->write("x", 1), 0);
    EXPECT_EQ(link->reason(), "Print service not answering");
    set_write_timeout_seconds(old);
    point_cups_client(nullptr);
}

// A service that stops answering when a job begins, in the middle of one or
// at its end: the wait is given up after the write timeout, or at once when
// the user stops it, and the queue works again once the service answers.
TEST_F(PrintQueue, AHungServiceIsGivenUpAtTheTimeoutOrWhenTheUserStops) {
    harness h;  // the platform the writes report to
    tcp_sink printer;
    ASSERT_TRUE(service->add_raw_queue("hung", printer.name()));
    int old = write_timeout_seconds();
    set_write_timeout_seconds(0);
    const std::string big(64 << 20, 'x');
    enum class hangs { at_job_start, mid_job, at_job_end };
    struct {
        hangs when;
        bool user_stops;
        const char* reason;
        // clang-format off
    } cases[] = {{hangs::at_job_start, false, "Print service not answering"},
                 {hangs::at_job_start, true, "Stopped"},
                 {hangs::mid_job, false, "Print service not answering"},
                 {hangs::mid_job, true, "Stopped"},
                 {hangs::at_job_end, false, "Print service not answering"},
                 {hangs::at_job_end, true, "Stopped"}};
    // clang-format on
    for (const auto& c : cases) {
        std::string reason;
        auto link = open_port_link("cups:hung", link_open::existing, reason);
        ASSERT_TRUE(link) << reason;
        if (c.when != hangs::at_job_start) {
            EXPECT_EQ(link->write("a", 1), 1);  // the job is begun
        }
        service->pause(true);
        {
            write_stop_scope scope(c.user_stops ? [] { return true; } : [] { return false; });
            if (c.when == hangs::at_job_end) {
                EXPECT_FALSE(link->end_job());
            } else {
                EXPECT_EQ(link->write(big.data(), big.size()), 0);
            }
        }
        service->pause(false);
        EXPECT_EQ(link->stopped(), c.user_stops);
        EXPECT_EQ(link->reason(), c.reason);
        EXPECT_EQ(link->write("b", 1), 1);
        EXPECT_TRUE(link->end_job());
    }
    set_write_timeout_seconds(old);
}

namespace {

// A home of its own whose lpoptions names `chosen` (none when empty), and
// no system file: cups: alone then goes as this user chose.
struct chosen_default {
    std::string dir = "/tmp/pw-home-" + std::to_string(::getpid());
    std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    explicit chosen_default(const std::string& chosen) {
        std::filesystem::create_directories(dir + "/.cups");
        if (!chosen.empty()) std::ofstream(dir + "/.cups/lpoptions") << "Default " << chosen << " sides=one-sided\n";
        setenv("HOME", dir.c_str(), 1);
        setenv("CUPS_SERVERROOT", dir.c_str(), 1);
    }
    ~chosen_default() {
        setenv("HOME", old_home.c_str(), 1);
        unsetenv("CUPS_SERVERROOT");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

bool run_quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

// Every queue with its state, and the one cups: alone names: the user's
// lpoptions default before the service's.
TEST_F(PrintQueue, ListsTheQueuesWithTheirStateAndTheDefault) {
    harness h;
    tcp_sink printer;
    ASSERT_TRUE(service->add_raw_queue("front", printer.name(), true));
    ASSERT_TRUE(service->add_raw_queue("back", printer.name()));
    ASSERT_TRUE(run_quietly("cupsdisable back") && run_quietly("cupsreject back"));
    for (const char* chosen : {"", "back"}) {
        SCOPED_TRACE(chosen);
        chosen_default user(chosen);
        std::vector<queue_listing> queues;
        std::string default_queue, reason;
        ASSERT_TRUE(list_print_queues(queues, default_queue, reason)) << reason;
        EXPECT_EQ(default_queue, *chosen ? chosen : "front");
        auto state_of = [&](const std::string& name) {
            for (const queue_listing& q : queues)
                if (q.name == name) return q.state;
            return std::string("missing");
        };
        EXPECT_EQ(state_of("front"), "idle");
        EXPECT_EQ(state_of("back"), "stopped, not accepting jobs");
        print_queue q;
        ASSERT_TRUE(queue_open(q, "cups:")) << q.reason;
        EXPECT_EQ(q.queue, default_queue);
    }
    ASSERT_TRUE(run_quietly("cupsenable back") && run_quietly("cupsaccept back"));
}

TEST(PrintQueueService, NoListWhenTheServiceIsNotRunning) {
    std::string server = "127.0.0.1:" + std::to_string(refused_port());
    point_cups_client(server.c_str());
    std::vector<queue_listing> queues;
    std::string default_queue, reason;
    EXPECT_FALSE(list_print_queues(queues, default_queue, reason));
    point_cups_client(nullptr);
    EXPECT_EQ(reason, "Print service not running");
    EXPECT_TRUE(queues.empty());
}
