// What the program calls done has reached a network printer: loopback
// printers that reset or close the connection part way, never read, or
// read slowly, through the command-line actions and the menus' senders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/prev_file.h"
#include "app/port_choice.h"
#include "commands/emulation_mode.h"
#include "commands/send_file.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_files.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "support/fast_clock.h"
#include "support/harness.h"
#include "support/tcp_sink.h"

namespace {

// A state file whose port is the loopback printer, in `mode`.
void use_printer(harness& h, const tcp_sink& printer, int mode = MODE_KELM) {
    prev_file p;
    p.port = PORT_OTHER;
    p.name = printer.name();
    p.flags = static_cast<uint8_t>(mode);
    h.write_file("prev.dat", p.bytes());
}

// The run's port opened on the loopback printer, as the menus open it.
bool open_on(const tcp_sink& printer) {
    output_port.port_index = PORT_OTHER;
    output_port.port_name = printer.name();
    open_printer_port(1);
    return output_port.link != nullptr;
}

std::vector<std::string> three_fonts(harness& h) {
    std::vector<std::string> args{"download"};
    for (const char* name : {"a", "b", "c"}) {
        font_files::kelm k;
        k.name = std::string("Font ") + name;
        h.write_file(std::string(name) + ".dlf", font_files::kelm_font(k) + std::string(300000, '\x55'));
        args.push_back(h.path(std::string(name) + ".dlf"));
    }
    return args;
}

}  // namespace

// A printer that resets or closes 200 KB into a 20 MB file: status 1, the
// message says how far it got, and the rest never goes on a second
// connection.
TEST(Delivery, APrinterThatEndsTheConnectionPartWayFailsThePrint) {
    for (bool reset : {true, false}) {
        harness h;
        tcp_sink printer;
        printer.end_after(200 * 1024, reset);
        use_printer(h, printer);
        h.write_file("big.bin", std::string(20 << 20, 'b'));
        EXPECT_EQ(h.run({"print", "big.bin", "big.bin"}), 1) << reset;
        EXPECT_NE(h.io.err.find("Unable to access the printer at " + printer.name() + ": The printer "),
                  std::string::npos)
            << h.io.err;
        EXPECT_NE(h.io.err.find(" connection after "), std::string::npos) << h.io.err;
        EXPECT_NE(h.io.err.find(" KB of big.bin\n"), std::string::npos) << h.io.err;
        EXPECT_EQ(printer.connections(), 1) << reset;
        EXPECT_EQ(printer.bytes().size(), 200u * 1024) << reset;
    }
}

// A printer that accepts and never reads: the print fails at the write
// timeout (on the fast clock), and a download remembers no font; one that
// reads slowly and a good one get everything.
TEST(Delivery, OnlyWhatThePrinterTookCountsAsDone) {
    struct {
        const char* printer;
        bool stalled;
        bool slow;
        int status;
    } cases[] = {
        {"never reads", true, false, 1},
        {"reads slowly", false, true, 0},
        {"good", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        tcp_sink printer;
        printer.stall(c.stalled);
        if (c.slow) printer.read_slowly(4096, 2);
        {
            harness h;
            use_printer(h, printer);
            h.write_file("one.bin", std::string(1 << 20, 'p'));
            fast_clock clock(h.io);
            EXPECT_EQ(h.run({"print", "one.bin"}), c.status);
            if (c.status) {
                EXPECT_NE(h.io.err.find("No answer for 30 seconds"), std::string::npos) << h.io.err;
            }
        }
        std::string prev;
        std::vector<std::string> args;
        {
            harness h;
            use_printer(h, printer);
            args = three_fonts(h);
            fast_clock clock(h.io);
            EXPECT_EQ(h.run(args), c.status);
            if (c.status) {
                EXPECT_NE(h.io.err.find("The font was not downloaded: " + args[1]), std::string::npos) << h.io.err;
            }
            prev = h.read_file("prev.dat");
        }
        harness h;
        h.write_file("prev.dat", prev);
        EXPECT_EQ(h.run({"downloaded"}), 0);
        const size_t listed = static_cast<size_t>(std::count(h.io.out.begin(), h.io.out.end(), '\n'));
        EXPECT_EQ(listed, c.status ? 0u : 3u) << h.io.out;
    }
}

// Esc while the printer has not taken the file yet drops what it has not
// taken: the connection is reset, and the next action starts a new one.
TEST(Delivery, EscDuringTheWaitForThePrinterDropsTheRest) {
    harness h;
    tcp_sink printer;
    ASSERT_TRUE(open_on(printer)) << output_port.reason;
    EXPECT_EQ(printer_write("first", 5), 0);
    EXPECT_TRUE(end_printer_action());
    printer.wait_for(5);
    printer.stall(true);
    h.write_file("job.ps", std::string(1 << 20, 'j'));
    const int slice = wait_slice_ms();
    set_wait_slice_ms(1);
    h.io.stop_at = 20;  // past the blocks: inside the wait for delivery
    EXPECT_EQ(send_file(h.path("job.ps"), SEND_ORDINARY), SEND_STOPPED);
    set_wait_slice_ms(slice);
    EXPECT_EQ(h.io.bells, 0);
    EXPECT_TRUE(end_printer_action());
    printer.stall(false);
    EXPECT_EQ(printer_write("next", 4), 0);
    EXPECT_TRUE(end_printer_action());
    const std::string got = printer.wait_for_end("next");
    EXPECT_EQ(got.substr(got.size() - 4), "next");
    EXPECT_LT(got.size(), 9u + (1 << 20));
    EXPECT_EQ(printer.connections(), 2);
}

// Files the system moves into the connection arrive whole and in order,
// each as an action of its own on the one connection.
TEST(Delivery, FilesReachANetworkPrinterUnchanged) {
    harness h;
    tcp_sink printer;
    ASSERT_TRUE(open_on(printer)) << output_port.reason;
    std::string all;
    for (size_t size : {size_t{1}, size_t{5000}, 2 * SEND_BLOCK_SIZE + 3}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 11 + i / 4099);
        h.write_file("in.bin", bytes);
        EXPECT_EQ(send_file(h.path("in.bin"), SEND_ORDINARY), 0) << size;
        EXPECT_TRUE(end_printer_action());
        all += bytes;
    }
    EXPECT_TRUE(printer.wait_for(all.size()) == all);
    EXPECT_EQ(printer.connections(), 1);
}

// A printer that stops reading in the middle of a large file: Esc during
// the wait stops the send without a box and drops what is still buffered;
// without Esc the 30-second rule ends it with the box.
TEST(Delivery, APrinterThatStopsReadingInTheMiddleOfAFile) {
    const size_t size = 32 << 20;  // more than the loopback buffers hold
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "no Esc");
        harness h;
        tcp_sink printer;
        printer.stall(true);
        ASSERT_TRUE(open_on(printer)) << output_port.reason;
        h.write_file("big.bin", std::string(size, 's'));
        fast_clock clock(h.io);
        // Past the looks between the blocks: inside a wait for the printer.
        if (esc) h.io.stop_at = static_cast<int>(size / SEND_BLOCK_SIZE) + 10;
        else h.io.press(KEY_ENTER);
        EXPECT_EQ(send_file(h.path("big.bin"), SEND_ORDINARY), esc ? SEND_STOPPED : 1);
        EXPECT_EQ(h.io.bells, esc ? 0 : 1);
        EXPECT_TRUE(end_printer_action());
        printer.stall(false);
        EXPECT_EQ(printer_write("next", 4), 0);
        EXPECT_TRUE(end_printer_action());
        const std::string got = printer.wait_for_end("next");
        EXPECT_LT(got.size(), size);
        EXPECT_EQ(printer.connections(), 2);
    }
}
