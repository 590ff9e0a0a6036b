#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/keys.h"
#include "app/port_choice.h"
#include "platform/files.h"
#include "printer/port.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "support/tcp_sink.h"

namespace {
// From the main menu: "Select Printer Port", then the item `n` (1-12).
void choose_port(fake_platform& io, int n) {
    io.press(KEY_END).press(KEY_ENTER).press(KEY_HOME).press(KEY_DOWN, n - 1).press(KEY_ENTER);
}
}  // namespace

TEST(Port, OutputToAFileCreatesItAndShowsItsName) {
    harness h;
    h.write_file("old.prn", std::string(5000, 'x'));
    choose_port(h.io, 12);
    h.io.type("old.prn").press(KEY_ENTER);
    h.run();
    EXPECT_EQ(output_port.port_index, 12);
    EXPECT_EQ(screen_text(66, 25, 8), "old.prn ");
    EXPECT_EQ(h.read_file("old.prn"), "");  // emptied: holds only what is sent from now on
    EXPECT_EQ(printer_write("ab\n\r\x1b", 5), 0);
    EXPECT_EQ(h.read_file("old.prn"), "ab\n\r\x1b");
    // Back in the main menu with the port menu closed.
    EXPECT_EQ(window_flow.current_window, W_MAIN);
    EXPECT_EQ(window_table[W_PORT_MENU].current, 12);
}

TEST(Port, CancelledOrEmptyNameKeepsThePreviousPort) {
    for (int cancel : {KEY_ESC, KEY_ENTER, KEY_F3}) {
        harness h;
        h.use_output_file("first.prn");
        choose_port(h.io, 11);
        if (cancel == KEY_ENTER) h.io.type("   ").press(KEY_BACKSPACE, 3);
        h.io.press(cancel);
        h.run();
        EXPECT_EQ(output_port.port_index, 12) << cancel;
        EXPECT_TRUE(output_port.link) << cancel;
        EXPECT_EQ(screen_text(66, 25, 15), "..." + h.path("first.prn").substr(h.path("first.prn").size() - 12))
            << cancel;
    }
}

TEST(Port, UnopenablePortGivesError103AndLaterWritesError102) {
    harness h;
    choose_port(h.io, 11);
    h.io.type("no/such/dev").press(KEY_ENTER);
    h.io.press(KEY_ENTER);  // dismisses the box
    h.run();
    EXPECT_EQ(h.io.bells, 1);
    EXPECT_FALSE(output_port.link);
    EXPECT_EQ(output_port.port_name, "no/such/dev");
    struct stat st;
    EXPECT_NE(stat("no", &st), 0);  // nothing created for port 11
    h.io.press(KEY_ENTER);
    EXPECT_EQ(printer_write("x", 1), 1);
    EXPECT_EQ(h.io.bells, 2);
}

// A network printer that does not answer the connection: the screen without
// the prompt is shown while it is tried, and Esc gives it up with the box.
TEST(Port, AConnectionWithoutAnswerIsShownAndStoppedByEsc) {
    // A listener whose queue is full: a further connection gets no answer.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
    std::vector<int> queued;
    for (int i = 0; i < 4; ++i) {
        queued.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        connect(queued.back(), reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    struct watching : fake_platform {
        bool prompt_shown_while_waiting = true;
        bool stop_requested() override {
            prompt_shown_while_waiting = std::memcmp(shown.cells, cell_screen.cells, sizeof cell_screen.cells) != 0 ||
                                         screen_dump().find("Printer name?") != std::string::npos;
            return fake_platform::stop_requested();
        }
    } io;
    harness h;
    set_platform(&io);
    choose_port(io, 11);
    io.type("socket://127.0.0.1:" + std::to_string(ntohs(a.sin_port))).press(KEY_ENTER);
    io.press(KEY_ENTER);  // dismisses the box
    io.stop_at = 1;
    h.run();
    set_platform(&h.io);
    EXPECT_EQ(io.stop_checks, 1);
    EXPECT_FALSE(io.prompt_shown_while_waiting);
    EXPECT_EQ(io.bells, 1);
    EXPECT_FALSE(output_port.link);
    EXPECT_EQ(output_port.reason, "Stopped");
    for (int fd : queued) close(fd);
    close(listener);
}

TEST(Port, NameFieldTakesUpTo119Characters) {
    harness h;
    choose_port(h.io, 12);
    std::string long_name = std::string(125, 'n') + "p";
    h.io.type(long_name).press(KEY_ENTER);
    h.run();
    EXPECT_EQ(output_port.port_name, std::string(118, 'n') + "p");
}

TEST(Port, MenuOpensOnTheCurrentPort) {
    harness h;
    h.io.press(KEY_END).press(KEY_ENTER);
    h.run();
    EXPECT_EQ(window_table[W_PORT_MENU].current, 1);  // "PRN" opens on "LPT1:"
    EXPECT_EQ(attr_at(26, 8), 0x03);
}

TEST(Port, DeviceNames) {
    struct {
        const char* name;
        const char* path;
        // clang-format off
    } cases[] = {{"PRN", "/dev/lp0"},        {"lpt1", "/dev/lp0"},   {"LPT5:", "/dev/lp4"},
                 {"com1", "/dev/ttyS0"},     {"COM5:", "/dev/ttyS4"}, {"LPT6", "LPT6"},
                 {"out.prn", "out.prn"},     {"/dev/usb/lp0", "/dev/usb/lp0"}};
    // clang-format on
    for (auto& c : cases) EXPECT_EQ(device_path(c.name), c.path) << c.name;
}

TEST(Port, RecordedOutputFileGrowsAtItsEndAtTheNextStart) {
    harness h;
    h.write_file("out.prn", "earlier run");
    h.use_output_file();
    open_printer_port(1);
    EXPECT_EQ(printer_write("+now", 4), 0);
    EXPECT_EQ(h.port_bytes(), "earlier run+now");
    // Missing: created.
    output_port.port_name = h.path("new.prn");
    open_printer_port(1);
    EXPECT_EQ(printer_write("x", 1), 0);
    EXPECT_EQ(h.read_file("new.prn"), "x");
}

// Up and Down in the "Other Printer" prompt step through the printers that
// `ports` lists (the saved port last); typing replaces what they put in,
// and the help line says what the prompt takes.
TEST(Port, OtherPrinterStepsThroughThePrintersFound) {
    tcp_sink printer;
    // Up, then Backspace over the port number.
    std::vector<int> edit_port(std::to_string(printer.port).size() + 1, KEY_BACKSPACE);
    edit_port[0] = KEY_UP;
    struct {
        const char* what;
        std::vector<int> keys;
        std::string typed;
        std::string chosen;
    } cases[] = {
        {"Up: the saved port", {KEY_UP}, "", printer.name()},
        {"Up, Down, Up: the same", {KEY_UP, KEY_DOWN, KEY_UP, KEY_UP, KEY_DOWN}, "", printer.name()},
        {"typing replaces it", {KEY_UP}, "/dev/null", "/dev/null"},
        {"a key that edits keeps it", edit_port, std::to_string(printer.port), printer.name()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool enter : {false, true}) {
            harness h;
            output_port.port_index = PORT_OTHER;
            output_port.port_name = printer.name();
            choose_port(h.io, 11);
            for (int k : c.keys) h.io.press(k);
            h.io.type(c.typed);
            if (enter) h.io.press(KEY_ENTER);
            h.run();
            if (enter) {
                EXPECT_EQ(output_port.port_name, c.chosen);
                EXPECT_TRUE(output_port.link);
                continue;
            }
            EXPECT_NE(screen_row(24).find("/dev/..., socket://HOST[:PORT], cups:QUEUE"), std::string::npos)
                << screen_row(24);
            EXPECT_NE(screen_dump().find("Printer name? " + c.chosen), std::string::npos) << screen_dump();
        }
    }
    // "Output to a File" steps through nothing.
    harness h;
    choose_port(h.io, 12);
    h.io.press(KEY_UP).press(KEY_DOWN).type("x.prn").press(KEY_ENTER);
    h.run();
    EXPECT_EQ(output_port.port_name, "x.prn");
}
