// The same actions through an output file, a network printer and a print
// queue: the printer receives the same bytes, in the same order.
#include <gtest/gtest.h>

#include <memory>

#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "commands/send_file.h"
#include "commands/switch_sequences.h"
#include "fonts/font_download.h"
#include "fonts/font_files.h"
#include "fonts/type1_download.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "state/prev_file.h"
#include "support/harness.h"
#include "support/private_cupsd.h"
#include "support/tcp_sink.h"
#include "ui/window_loop.h"

namespace {

// Each action ends as it does when the program next waits for a key.
void run_actions(harness& h) {
    h.write_file("doc.prn", std::string(150000, 'd') + "\f");
    h.write_file("a.dlf", font_files::kelm_font({}) + std::string(5000, '\x55'));
    h.write_file("a.pfb", font_files::type1_font("Alpha Regular"));
    printer_mode.current_mode = MODE_KELM;
    EXPECT_EQ(switch_emulation_mode(MODE_HP, 0), 0);
    printer_mode.current_mode = MODE_HP;
    end_printer_action();
    EXPECT_EQ(send_file(h.path("doc.prn"), SEND_ORDINARY), 0);
    end_printer_action();
    EXPECT_EQ(download_font_file(W_KELM_MENU, h.path("a.dlf"), 7), 0);
    end_printer_action();
    EXPECT_EQ(switch_emulation_mode(MODE_POSTSCRIPT, 0), 0);
    printer_mode.current_mode = MODE_POSTSCRIPT;
    end_printer_action();
    EXPECT_EQ(download_type1_file(h.path("a.pfb")), 0);
    end_printer_action();
}

constexpr int ACTIONS = 5;

// Keeps the screen as it is when a box waits for its key.
struct box_reader : fake_platform {
    std::string box;
    int read_key() override {
        box = screen_dump();
        return fake_platform::read_key();
    }
};

// Every screen a wait for a key showed.
struct screens_seen : fake_platform {
    std::string all;
    int read_key() override {
        all += screen_dump();
        return fake_platform::read_key();
    }
};

std::string bytes_through_a_file() {
    harness h;
    h.use_output_file();
    open_printer_port(1);
    run_actions(h);
    return h.port_bytes();
}

// As the menus open it: a network printer's connection is kept.
void use_port(const std::string& name) {
    output_port.port_index = PORT_OTHER;
    output_port.port_name = name;
    output_port.keep_connection = true;
    open_printer_port(1);
}

}  // namespace

TEST(PrinterKinds, NetworkPrinterGetsTheFileBytesThenStallsAndCloses) {
    const std::string expected = bytes_through_a_file();
    ASSERT_GT(expected.size(), 150000u);
    harness h;
    tcp_sink printer;
    use_port(printer.name());
    ASSERT_TRUE(output_port.link) << output_port.reason;
    run_actions(h);
    EXPECT_TRUE(printer.wait_for(expected.size()) == expected);
    EXPECT_EQ(printer.connections(), 1);

    // Stalled: one box with the reason, and the rest of the action is not
    // tried.
    box_reader io;
    io.press(KEY_ENTER);
    set_platform(&io);
    printer.stall(true);
    int old = write_timeout_seconds();
    set_write_timeout_seconds(0);
    h.write_file("big.prn", std::string(64 << 20, 'b'));
    EXPECT_EQ(send_file(h.path("big.prn"), SEND_ORDINARY), 1);
    EXPECT_EQ(printer_write("x", 1), 1);
    set_write_timeout_seconds(old);
    set_platform(&h.io);
    EXPECT_EQ(io.bells, 1);
    EXPECT_NE(io.box.find("Unable to access the printer at " + printer.name()), std::string::npos) << io.box;
    EXPECT_NE(io.box.find("No answer for 0 seconds"), std::string::npos) << io.box;

    // Closed by the printer: the next action connects again, silently.
    end_printer_action();
    printer.hang_up();
    printer.stall(false);
    size_t before = printer.bytes().size();
    EXPECT_EQ(switch_emulation_mode(MODE_KELM, 0), 0);
    std::string sent = printer.wait_for(before + SWITCH_SEQUENCE_LENGTH).substr(before);
    EXPECT_EQ(sent,
              std::string(reinterpret_cast<const char*>(mode_switch_sequences[MODE_KELM]), SWITCH_SEQUENCE_LENGTH));
    EXPECT_EQ(printer.connections(), 2);
    EXPECT_EQ(io.bells, 1);
}

// Writes, deliveries and the ends of actions (run before every key read)
// never drop the keys typed ahead, whatever the port.
TEST(PrinterKinds, NoPortDropsTheKeysTypedAhead) {
    tcp_sink printer;
    for (const std::string& port : {std::string("file"), printer.name()}) {
        SCOPED_TRACE(port);
        harness h;
        if (port == "file") {
            h.use_output_file();
            open_printer_port(1);
        } else {
            use_port(port);
        }
        ASSERT_TRUE(output_port.link) << output_port.reason;
        run_actions(h);
        EXPECT_EQ(h.io.discards, 0);
    }
}

TEST(PrinterKinds, PrintQueueGetsOneJobPerActionWithTheFileBytes) {
    const std::string expected = bytes_through_a_file();
    private_cupsd service;
    if (!service.unavailable.empty()) GTEST_SKIP() << service.unavailable;
    tcp_sink printer;
    ASSERT_TRUE(service.add_raw_queue("laser", printer.name()));
    harness h;
    use_port("cups:laser");
    ASSERT_TRUE(output_port.link) << output_port.reason;
    run_actions(h);
    EXPECT_TRUE(printer.wait_for(expected.size(), 60) == expected);
    EXPECT_EQ(printer.connections(), ACTIONS);
    EXPECT_EQ(h.io.bells, 0);
}

// A queued job ends when the program next waits for a key, not before; a
// job the print service does not take at its end gives the box with the
// reason.
TEST(PrinterKinds, PrintQueueJobEndsAtTheNextWaitForAKey) {
    auto service = std::make_unique<private_cupsd>();
    if (!service->unavailable.empty()) GTEST_SKIP() << service->unavailable;
    tcp_sink printer;
    ASSERT_TRUE(service->add_raw_queue("laser", printer.name()));
    screens_seen io;
    harness h;
    set_platform(&io);
    io.press(KEY_ENTER, 3);
    use_port("cups:laser");
    ASSERT_TRUE(output_port.link) << output_port.reason;
    EXPECT_EQ(printer_write("ab", 2), 0);
    EXPECT_EQ(printer_write("cd", 2), 0);
    EXPECT_EQ(printer.connections(), 0);  // a job goes out only once ended
    read_key();
    EXPECT_EQ(printer.wait_for(4, 60), "abcd");
    EXPECT_EQ(printer.connections(), 1);
    EXPECT_EQ(io.bells, 0);

    // The service goes away while the job is open.
    EXPECT_EQ(printer_write("ef", 2), 0);
    service.reset();
    read_key();
    set_platform(&h.io);
    EXPECT_EQ(io.bells, 1);
    EXPECT_NE(io.all.find("Unable to access the printer at cups:laser"), std::string::npos) << io.all;
    EXPECT_EQ(printer.bytes(), "abcd");
}

// A print service that hangs at a job's end holds up the wait for a key at
// most for the write timeout, with the screen shown; Esc gives it up
// without a box.
TEST(PrinterKinds, AJobEndThatHangsIsGivenUpOrStoppedByEsc) {
    private_cupsd service;
    if (!service.unavailable.empty()) GTEST_SKIP() << service.unavailable;
    tcp_sink printer;
    ASSERT_TRUE(service.add_raw_queue("laser", printer.name()));
    int old = write_timeout_seconds();
    set_write_timeout_seconds(0);
    for (bool user_stops : {false, true}) {
        screens_seen io;
        harness h;
        set_platform(&io);
        io.press(KEY_ENTER, 2);
        use_port("cups:laser");
        ASSERT_TRUE(output_port.link) << output_port.reason;
        EXPECT_EQ(printer_write("ab", 2), 0);
        service.pause(true);
        io.stop_at = user_stops ? 1 : 0;
        read_key();
        service.pause(false);
        set_platform(&h.io);
        EXPECT_GE(io.presents, 1) << user_stops;
        EXPECT_EQ(output_port.stopped, user_stops);
        EXPECT_EQ(io.bells, user_stops ? 0 : 1);
        EXPECT_EQ(io.all.find("Print service not answering") != std::string::npos, !user_stops) << io.all;
        // The service takes the next job.
        EXPECT_EQ(printer_write("cd", 2), 0);
        EXPECT_TRUE(end_printer_action());
    }
    set_write_timeout_seconds(old);
}

TEST(PrinterKinds, ChoosingAnUnreachablePrinterNamesTheReason) {
    struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {"socket://127.0.0.1:" + std::to_string(refused_port()), "Connection refused"},
        {"/nonexistent/lp0", "No such file or directory"},
    };
    for (const auto& c : cases) {
        box_reader io;
        harness h;
        set_platform(&io);
        io.press(KEY_ENTER);
        output_port.port_index = PORT_OTHER;
        output_port.previous_port_index = PORT_OTHER;
        output_port.port_name = c.name;
        open_printer_port(1);  // quiet: no box at start-up
        EXPECT_EQ(io.bells, 0);
        EXPECT_EQ(printer_write("x", 1), 1);  // the first write names it
        EXPECT_EQ(output_port.reason, c.reason);
        set_platform(&h.io);
        EXPECT_NE(io.box.find(c.reason), std::string::npos) << io.box;
    }
}

// A stopped queue keeps the jobs: the menus say so in a box once a run,
// an action on standard error, and neither counts it as a failure.
TEST(PrinterKinds, AStoppedQueueIsToldOnceAMenuRunAndByAnAction) {
    private_cupsd service;
    if (!service.unavailable.empty()) GTEST_SKIP() << service.unavailable;
    tcp_sink printer;
    ASSERT_TRUE(service.add_raw_queue("laser", printer.name()));
    ASSERT_TRUE(service.tool("cupsdisable laser"));
    {
        screens_seen io;
        harness h;
        set_platform(&io);
        io.press(KEY_ENTER, 3);
        use_port("cups:laser");
        ASSERT_TRUE(output_port.link) << output_port.reason;
        for (const char* bytes : {"ab", "cd"}) {
            EXPECT_EQ(printer_write(bytes, 2), 0);
            read_key();
        }
        set_platform(&h.io);
        const std::string note = "queue laser is stopped: job ";
        ASSERT_NE(io.all.find(note), std::string::npos) << io.all;
        EXPECT_EQ(io.all.find(note), io.all.rfind(note));
        EXPECT_EQ(io.all.find("Unable to access"), std::string::npos);
    }
    harness h;
    prev_file p;
    p.port = PORT_OTHER;
    p.name = "cups:laser";
    h.write_file("prev.dat", p.bytes());
    h.write_file("doc.txt", "a page");
    EXPECT_EQ(h.run({"print", "doc.txt"}), 0);
    EXPECT_NE(h.io.err.find("printwarden: queue laser is stopped: job "), std::string::npos) << h.io.err;
}
