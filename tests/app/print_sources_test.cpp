// `printwarden print` of one file of several blocks, of a pipe and of many
// small files (an empty one among them), into each kind of port: an output
// file that already holds bytes, a network printer and a print queue. Each
// gets the sources' bytes, in order, unchanged.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/send_file.h"
#include "state/prev_file.h"
#include "support/harness.h"
#include "support/private_cupsd.h"
#include "support/tcp_sink.h"

namespace {

std::string pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + i / 4093 + seed);
    return bytes;
}

// What one print sends, and the bytes the port must get of it.
struct source {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    bool piped = false;                                      // the one file is a FIFO its bytes are written into
};

std::vector<source> sources() {
    std::vector<source> all = {
        {"a file of several blocks", {{"big.bin", pattern(2 * SEND_BLOCK_SIZE + 3, 1)}}},
        {"a pipe", {{"pipe", pattern(3 * SEND_PIPE_SIZE + 5, 2)}}, true},
        {"many small files", {}},
    };
    for (int i = 0; i < 40; ++i) all.back().files.push_back({"small" + std::to_string(i), pattern(4096, i)});
    all.back().files.push_back({"empty", ""});
    all.back().files.push_back({"one", "x"});
    return all;
}

// Runs `print` of the source with "prev.dat" naming `port` (port index
// `index`); true when it ended with status 0.
bool print(harness& h, const source& s, const std::string& port, uint8_t index) {
    reset_all_state();
    prev_file p;
    p.port = index;
    p.name = port;
    h.write_file("prev.dat", p.bytes());
    std::vector<std::string> args = {"print"};
    for (const auto& [name, bytes] : s.files) {
        args.push_back(h.path(name));
        if (!s.piped) h.write_file(name, bytes);
    }
    std::thread writer;
    if (s.piped) {
        EXPECT_EQ(mkfifo(h.path(s.files[0].first).c_str(), 0600), 0);
        writer = std::thread([&] { std::ofstream(h.path(s.files[0].first), std::ios::binary) << s.files[0].second; });
    }
    const int status = h.run(args);
    if (writer.joinable()) writer.join();
    return status == 0;
}

std::string all_bytes(const source& s) {
    std::string all;
    for (const auto& f : s.files) all += f.second;
    return all;
}

}  // namespace

TEST(PrintSources, AnOutputFileGetsEverySourceAfterWhatItHeld) {
    for (const source& s : sources()) {
        SCOPED_TRACE(s.what);
        harness h;
        h.write_file("out.prn", "before");
        EXPECT_TRUE(print(h, s, h.path("out.prn"), 12));
        EXPECT_TRUE(h.read_file("out.prn") == "before" + all_bytes(s));
    }
}

TEST(PrintSources, ANetworkPrinterGetsEverySource) {
    for (const source& s : sources()) {
        SCOPED_TRACE(s.what);
        harness h;
        tcp_sink printer;
        EXPECT_TRUE(print(h, s, printer.name(), 11));
        const std::string expected = all_bytes(s);
        EXPECT_TRUE(printer.wait_for(expected.size()) == expected);
    }
}

TEST(PrintSources, APrintQueueGetsEverySource) {
    private_cupsd service;
    if (!service.unavailable.empty()) GTEST_SKIP() << service.unavailable;
    for (const source& s : sources()) {
        SCOPED_TRACE(s.what);
        tcp_sink printer;
        ASSERT_TRUE(service.add_raw_queue("laser", printer.name()));
        harness h;
        EXPECT_TRUE(print(h, s, "cups:laser", 11));
        const std::string expected = all_bytes(s);
        EXPECT_TRUE(printer.wait_for(expected.size(), 60) == expected);
    }
}
