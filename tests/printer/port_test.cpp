#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "printer/port.h"
#include "support/harness.h"

namespace {
std::vector<std::string> heard;
long heard_written = 0;
void record(const write_failure& f) {
    heard.emplace_back(f.port_name);
    heard_written = f.written;
}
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
    port.port_name = h.path("no/such/dir/out.prn");
    EXPECT_FALSE(reopen_printer_port(true));
    const screen_state before = screen;
    EXPECT_EQ(printer_write("cd", 2), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], port.port_name);
    EXPECT_EQ(heard_written, -1);
    EXPECT_EQ(std::memcmp(before.cells, screen.cells, sizeof screen.cells), 0);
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
