// What the program calls done has reached a network printer: loopback
// printers that reset or close the connection part way, never read, or
// read slowly, through the command-line actions and the menus' senders.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "state/prev_file.h"
#include "app/port_choice.h"
#include "commands/emulation_mode.h"
#include "commands/send_file.h"
#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_files.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/stop_signals.h"
#include "printer/port.h"
#include "support/box_answers.h"
#include "support/fast_clock.h"
#include "commands/command_menus.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "support/silent_resolver.h"
#include "support/tcp_sink.h"
#include "ui/messages.h"

namespace {

// A state file whose port is the loopback printer, in `mode`.
void use_printer(harness& h, const tcp_sink& printer, int mode = MODE_KELM) {
    prev_file p;
    p.port = PORT_OTHER;
    p.name = printer.name();
    p.flags = static_cast<uint8_t>(mode);
    h.write_file("prev.dat", p.bytes());
}

// The run's port opened on the loopback printer, as the menus open it: the
// connection is kept between actions.
bool open_on(const tcp_sink& printer) {
    output_port.port_index = PORT_OTHER;
    output_port.port_name = printer.name();
    output_port.keep_connection = true;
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
        EXPECT_NE(h.io.err.find(" KB sent of big.bin\n"), std::string::npos) << h.io.err;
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
            fast_clock clock(h.io, c.slow ? 1 : 100);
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
            fast_clock clock(h.io, c.slow ? 1 : 100);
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

namespace {

// What a loopback printer does with a job.
struct printer_kind {
    const char* what;
    size_t reset_after;     // resets the connection once it has read this many bytes (0: reads all)
    tcp_sink::job_end end;  // what it does when the program half-closes the connection
    bool took_it;           // the program counts the action as done
};

const printer_kind printer_kinds[] = {
    {"reads 1 byte and resets", 1, tcp_sink::CLOSES, false},
    {"reads all and resets", 0, tcp_sink::RESETS, false},
    {"reads all and closes", 0, tcp_sink::CLOSES, true},
    {"reads all and never closes", 0, tcp_sink::STAYS_OPEN, true},
};

void behave(tcp_sink& printer, const printer_kind& k) {
    if (k.reset_after) printer.end_after(k.reset_after, true);
    printer.end_jobs(k.end);
}

int recorded_mode(const harness& h) { return h.read_file("prev.dat").at(5) & 0x0F; }

size_t fonts_listed(const std::string& prev) {
    harness h;
    h.write_file("prev.dat", prev);
    EXPECT_EQ(h.run({"downloaded"}), 0);
    return static_cast<size_t>(std::count(h.io.out.begin(), h.io.out.end(), '\n'));
}

}  // namespace

// A command-line action is a job of its own at a network printer: done when
// the printer closes the connection after it, or keeps its side open past
// the 30-second rule (here on a fast clock). A reset, before or after the
// drain, fails it with its reason, and nothing sent on that connection is
// recorded: neither the mode nor any font.
TEST(Delivery, ACommandLineActionIsDoneWhenThePrinterEndsItsJob) {
    for (const printer_kind& k : printer_kinds) {
        SCOPED_TRACE(k.what);
        {
            tcp_sink printer;
            behave(printer, k);
            harness h;
            use_printer(h, printer, MODE_HP);
            fast_clock clock(h.io);
            EXPECT_EQ(h.run({"modeswitch", "KELM"}), k.took_it ? 0 : 1);
            EXPECT_EQ(recorded_mode(h), k.took_it ? MODE_KELM : MODE_HP);
            if (!k.took_it) {
                EXPECT_NE(h.io.err.find(printer.name() + ": The printer reset the connection after "),
                          std::string::npos)
                    << h.io.err;
            }
        }
        std::string prev;
        {
            tcp_sink printer;
            behave(printer, k);
            harness h;
            use_printer(h, printer);
            const std::vector<std::string> args = three_fonts(h);
            fast_clock clock(h.io);
            EXPECT_EQ(h.run(args), k.took_it ? 0 : 1);
            if (!k.took_it) {
                EXPECT_NE(h.io.err.find("The font was not downloaded: " + args[3]), std::string::npos) << h.io.err;
            }
            prev = h.read_file("prev.dat");
        }
        EXPECT_EQ(fonts_listed(prev), k.took_it ? 3u : 0u);
        if (!k.took_it) continue;
        // Each file printed is a job, on a connection of its own.
        tcp_sink printer;
        behave(printer, k);
        harness h;
        use_printer(h, printer);
        h.write_file("a.bin", std::string(70000, 'a'));
        h.write_file("b.bin", "b");
        fast_clock clock(h.io);
        EXPECT_EQ(h.run({"print", "a.bin", "b.bin"}), 0) << h.io.err;
        EXPECT_EQ(printer.wait_for(70001), std::string(70000, 'a') + "b");
        EXPECT_EQ(printer.connections(), 2);
    }
}

// The menus keep one connection from action to action (the printer sees
// one job) and hang it up at the end as a job ends. A printer that resets
// it after an action, while the menus wait for a key or at that end, has a
// box name it and the action it cut, and the record keeps nothing of that
// action; one that closes, or keeps its side open past the rule, took it.
TEST(Delivery, TheMenusTellAnActionThePrinterCutAfterItsEnd) {
    for (const printer_kind& k : printer_kinds) {
        SCOPED_TRACE(k.what);
        tcp_sink printer;
        behave(printer, k);
        harness h;
        box_answers io;
        set_platform(&io);
        use_printer(h, printer);
        fast_clock clock(io);
        io.press(KEY_ENTER).press('b');  // the KELM menu: Switch to HP mode
        // A reset after the first byte comes while the menus wait for a key.
        io.watched_waits = k.reset_after ? 1 : 0;
        io.press(KEY_ESC, 2);
        EXPECT_EQ(h.run(), 0);
        set_platform(&h.io);
        EXPECT_EQ(recorded_mode(h), k.took_it ? MODE_HP : MODE_KELM);
        EXPECT_EQ(printer.connections(), 1);
        if (k.took_it) {
            EXPECT_EQ(io.boxes, "");
            continue;
        }
        for (const std::string& said :
             {"Unable to access the printer at " + printer.name(), std::string("It cut: Switch to HP mode"),
              std::string("The printer reset the connection after ")})
            EXPECT_NE(io.boxes.find(said), std::string::npos) << io.boxes;
    }
}

// What a printer says back between actions is read and dropped by the
// watch of the menus' wait for a key: no box, no key typed ahead dropped,
// and the next action goes on the same connection.
TEST(Delivery, WhatThePrinterSaysBetweenActionsIsDropped) {
    tcp_sink printer;
    harness h;
    box_answers io;
    set_platform(&io);
    use_printer(h, printer);
    io.press(KEY_ENTER).press('b');  // the KELM menu: Switch to HP mode
    EXPECT_EQ(h.run(), -1);          // waits for a key
    ASSERT_EQ(printer.wait_for(SWITCH_SEQUENCE_LENGTH).size(), SWITCH_SEQUENCE_LENGTH);
    ASSERT_TRUE(printer.say("@PJL INFO STATUS\r\n"));
    io.watched_waits = 1;
    io.press('c').press(KEY_ESC, 2);  // Switch to Plotter mode, typed ahead
    EXPECT_EQ(h.resume(), 0);
    set_platform(&h.io);
    EXPECT_EQ(io.boxes, "");
    EXPECT_EQ(io.discards, 0);
    EXPECT_EQ(recorded_mode(h), MODE_PLOTTER);
    EXPECT_EQ(printer.wait_for(2 * SWITCH_SEQUENCE_LENGTH).size(), 2 * SWITCH_SEQUENCE_LENGTH);
    EXPECT_EQ(printer.connections(), 1);
}

namespace {

// A stop signal at the `at`th look of the stop check.
struct signalled : fake_platform {
    int at = 0;
    int sig = 0;
    bool stop_requested() override {
        if (++stop_checks == at) note_stop_signal(sig);
        return false;
    }
};

}  // namespace

// TERM or HUP while a printer takes nothing: the transfer stops as Ctrl-C
// stops it, what the system still holds for the printer is dropped (the
// connection reset: the printer gets no byte it had not got yet), the
// record keeps what the printer took before, and the status is 128 + the
// signal's number, on the command line and in the menus.
TEST(Delivery, TermOrHupStopsLikeCtrlCAndDropsWhatThePrinterHasNotGot) {
    const size_t size = 32 << 20;  // more than the loopback buffers hold
    for (int sig : {SIGTERM, SIGHUP}) {
        for (bool menus : {false, true}) {
            SCOPED_TRACE(std::string(menus ? "menus, " : "command line, ") + strsignal(sig));
            tcp_sink printer;
            printer.stall(true);
            harness h;
            signalled io;
            set_platform(&io);
            use_printer(h, printer);
            h.write_file("big.bin", std::string(size, 's'));
            h.write_file("default.cds", "HP Big;big.bin\n");
            fast_clock clock(io);
            // The first looks are between the blocks; past them a write waits.
            io.at = static_cast<int>(size / SEND_BLOCK_SIZE) + 10;
            io.sig = sig;
            // The menus switch to HP, which the printer takes, then send the
            // big row.
            // The file's row, behind the built-in ones.
            io.press(KEY_ENTER).press('b').press(row_key(menu_builtin_count(W_HP_MENU)));
            EXPECT_EQ(menus ? h.run() : h.run({"print", "big.bin"}), 128 + sig);
            reset_stop_signal();
            set_platform(&h.io);
            EXPECT_EQ(recorded_mode(h), menus ? MODE_HP : MODE_KELM);
            const size_t held = printer.unread();
            const size_t before = printer.bytes().size();
            printer.stall(false);
            printer.wait_until_ended();
            EXPECT_EQ(printer.bytes().size(), before + held);
            EXPECT_LT(printer.bytes().size(), size);
        }
    }
}

// A host name that the name server never answers: the lookup gives up at
// the 30-second rule (here on a fast clock) with "No answer from the name
// server for HOST", and at once when the user stops it, on the command line
// and in the menus (where Esc takes the send box away without a word).
TEST(Delivery, ANameThatNeverResolvesIsGivenUp) {
    const std::string name = "socket://printer.invalid:9100";
    const std::string no_answer = "No answer from the name server for printer.invalid";
    auto port_of = [&](harness& h) {
        prev_file p;
        p.port = PORT_OTHER;
        p.name = name;
        h.write_file("prev.dat", p.bytes());
    };
    std::string skipped;
    const std::string got = with_silent_resolver(
        [&] {
            std::string said;
            {
                harness h;
                port_of(h);
                fast_clock clock(h.io);
                said += "command line: " + std::to_string(h.run({"modeswitch", "KELM"})) + " " + h.io.err;
            }
            harness h;
            box_answers io;
            set_platform(&io);
            port_of(h);
            h.write_file("default.cds", "KELM Doc;doc.prn\n");
            h.write_file("doc.prn", "doc");
            fast_clock clock(io);
            io.stop_at = 1;                                            // the first look of the lookup's wait
            const int doc = row_key(menu_builtin_count(W_KELM_MENU));  // the file's row
            io.press(KEY_ENTER).press(doc).press(doc).press(KEY_ESC, 2);
            const int status = h.run();
            set_platform(&h.io);
            const size_t first = io.boxes.find(no_answer), second = io.boxes.find(no_answer, first + 1);
            said += "menus: " + std::to_string(status) + (first != std::string::npos ? " said it" : "") +
                    (second != std::string::npos ? " twice" : "") + (io.bells == 1 ? ", one bell" : "");
            return said;
        },
        skipped);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    EXPECT_EQ(got, "command line: 1 printwarden: " + message_text(ERR_PORT_OPEN, name, no_answer) +
                       "\nmenus: 0 said it, one bell");
}
