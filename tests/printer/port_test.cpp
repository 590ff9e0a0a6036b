#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "printer/port.h"
#include "support/harness.h"

namespace {
std::vector<std::string> heard;
long heard_written = 0;
std::string heard_reason;
void record(const write_failure& f) {
    heard.emplace_back(f.port_name);
    heard_written = f.written;
    heard_reason = f.reason;
}

// A print queue that takes every byte and counts the jobs ended.
struct job_link : port_link {
    int ended = 0;
    bool refuse = false;  // the service refuses the job at its end
    long write(const void*, size_t count) override { return static_cast<long>(count); }
    bool end_job() override {
        ++ended;
        return !refuse;
    }
    std::string reason() const override { return "No room for the job"; }
};
}  // namespace

// The channel only reports a failed write; it shows nothing itself.
TEST(Channel, FailedWritesGoToTheSinkAndDrawNothing) {
    harness h;
    h.use_output_file();
    ASSERT_TRUE(reopen_printer_port(true));
    set_write_failure_sink(record);
    heard.clear();
    EXPECT_EQ(printer_write("ab", 2), 0);
    EXPECT_TRUE(heard.empty());
    output_port.port_name = h.path("no/such/dir/out.prn");
    EXPECT_FALSE(reopen_printer_port(true));
    const screen_state before = cell_screen;
    EXPECT_EQ(printer_write("cd", 2), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], output_port.port_name);
    EXPECT_EQ(heard_written, -1);
    EXPECT_EQ(std::memcmp(before.cells, cell_screen.cells, sizeof cell_screen.cells), 0);
    EXPECT_EQ(h.io.bells, 0);
    // With no sink a failure is only returned.
    set_write_failure_sink(nullptr);
    EXPECT_EQ(printer_write("ef", 2), 1);
    EXPECT_EQ(heard.size(), 1u);
}

// A fresh output file starts empty; otherwise it grows at its end.
TEST(Channel, OutputFileFreshOrAppended) {
    harness h;
    struct {
        bool fresh;
        const char* want;
    } cases[] = {{false, "old+new"}, {true, "+new"}};
    for (const auto& c : cases) {
        h.write_file("out.prn", "old");
        h.use_output_file();
        ASSERT_TRUE(reopen_printer_port(c.fresh));
        EXPECT_EQ(printer_write("+new", 4), 0);
        EXPECT_EQ(h.port_bytes(), c.want) << c.fresh;
    }
}

// The writes of one action form one job, ended with the action only; a job
// the service refuses then is reported as a failed write is.
TEST(Channel, JobEndsWithTheActionAndARefusalIsReported) {
    harness h;
    auto owned = std::make_unique<job_link>();
    job_link& link = *owned;
    output_port.link = std::move(owned);
    output_port.port_name = "cups:laser";
    set_write_failure_sink(record);
    heard.clear();
    EXPECT_EQ(printer_write("ab", 2), 0);
    EXPECT_EQ(printer_write("cd", 2), 0);
    EXPECT_EQ(link.ended, 0);
    EXPECT_TRUE(end_printer_action());
    EXPECT_EQ(link.ended, 1);
    EXPECT_TRUE(heard.empty());
    link.refuse = true;
    EXPECT_EQ(printer_write("ef", 2), 0);
    EXPECT_FALSE(end_printer_action());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "cups:laser");
    EXPECT_EQ(heard_reason, "No room for the job");
    EXPECT_EQ(output_port.reason, "No room for the job");
    set_write_failure_sink(nullptr);
}
