#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "commands/send_file.h"
#include "ui/error_box.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

// Records the size of every write that reaches the port.
struct send_fixture : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
    }
};

}  // namespace

TEST_F(send_fixture, FilesArriveUnchanged) {
    for (size_t size : {0u, 1u, 1023u, 1024u, 1025u, 5000u}) {
        std::string bytes;
        for (size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + 3) & 0xFF);
        h.write_file("in.bin", bytes);
        std::filesystem::remove(h.path("out.prn"));
        h.use_output_file();
        open_printer_port(1);
        EXPECT_EQ(send_file(h.path("in.bin"), SEND_ORDINARY), 0) << size;
        EXPECT_TRUE(h.port_bytes() == bytes) << size;
    }
    EXPECT_EQ(window_flow.current_window, W_MAIN);
}

TEST_F(send_fixture, MissingFileGivesError106WithTheNameInCapitals) {
    h.io.press(KEY_ENTER);
    EXPECT_EQ(send_file("nothere.prn", SEND_ORDINARY), 1);
    EXPECT_EQ(failed_file_name, "NOTHERE.PRN");
    EXPECT_EQ(h.io.bells, 1);
    EXPECT_EQ(h.port_bytes(), "");
}

TEST_F(send_fixture, FailedWriteStopsTheTransfer) {
    output_port.link = open_port_link("/dev/full", link_open::existing, output_port.reason);
    ASSERT_TRUE(output_port.link) << "no /dev/full";
    h.write_file("in.bin", std::string(3000, 'a'));
    h.io.press(KEY_ENTER);  // the 102 box
    EXPECT_EQ(send_file(h.path("in.bin"), SEND_ORDINARY), 1);
    EXPECT_EQ(h.io.bells, 1);  // one box, not one per chunk
}

TEST_F(send_fixture, BoxWidthAndPlace) {
    struct {
        std::string name;
        int kind;
        int width, left;
    } cases[] = {
        {"abc", SEND_ORDINARY, 20, 16},
        {std::string(40, 'n'), SEND_ORDINARY, 54, 16},
        {std::string(50, 'n'), SEND_ORDINARY, 64, 6},
        {"", SEND_DOCUMENTATION, 37, 16},
    };
    for (auto& c : cases) {
        show_send_box(c.kind, 1, c.name);
        EXPECT_EQ(window_table[W_SEND_BOX].width, c.width) << c.name.size();
        EXPECT_EQ(char_at(c.left, 9), 0xDA) << c.name.size();
        EXPECT_EQ(char_at(c.left + c.width - 1, 9), 0xBF) << c.name.size();
        show_send_box(c.kind, 0, c.name);
        EXPECT_EQ(window_table[W_SEND_BOX].left, 16);
    }
    // A name too long for any box is shown by its end, inside the screen.
    std::string longname(300, 'q');
    show_send_box(SEND_ORDINARY, 1, longname);
    EXPECT_LE(6 + window_table[W_SEND_BOX].width + 2, 80);
    show_send_box(SEND_ORDINARY, 0, longname);
}

TEST_F(send_fixture, DocumentationWaitsSevenSecondsInPostScript) {
    h.write_file("gto.prn", "guide");
    printer_mode.current_mode = MODE_POSTSCRIPT;
    EXPECT_EQ(send_file(h.path("gto.prn"), SEND_DOCUMENTATION), 0);
    EXPECT_EQ(h.io.seconds_slept, 7);
    printer_mode.current_mode = MODE_HP;
    EXPECT_EQ(send_file(h.path("gto.prn"), SEND_DOCUMENTATION), 0);
    EXPECT_EQ(h.io.seconds_slept, 7);
    EXPECT_EQ(h.port_bytes(), "guideguide");
}

TEST_F(send_fixture, PipesDevicesAndProcFilesUntilTheirEnd) {
    // A pipe: what its writer wrote, in blocks, until the writer closes it.
    ASSERT_EQ(mkfifo(h.path("pipe").c_str(), 0600), 0);
    std::string written;
    for (int i = 0; i < 200000; ++i) written += static_cast<char>(i * 13);
    std::thread writer([&] {
        std::ofstream out(h.path("pipe"), std::ios::binary);
        out.write(written.data(), static_cast<std::streamsize>(written.size()));
    });
    EXPECT_EQ(send_file(h.path("pipe"), SEND_ORDINARY), 0);
    writer.join();
    EXPECT_TRUE(h.port_bytes() == written);
    // A file of the system whose size is given as 0.
    std::string version = h.read_file("/proc/version");
    if (!version.empty()) {
        std::filesystem::remove(h.path("out.prn"));
        open_printer_port(1);
        EXPECT_EQ(send_file("/proc/version", SEND_ORDINARY), 0);
        EXPECT_EQ(h.port_bytes(), version);
    }
    // A pipe nobody writes to waits for its writer until Esc.
    h.io.stop_at = h.io.stop_checks + 1;
    EXPECT_EQ(send_file(h.path("pipe"), SEND_ORDINARY), SEND_STOPPED);
    // A folder cannot be sent.
    h.io.press(KEY_ENTER);
    EXPECT_EQ(send_file(h.dir.string(), SEND_ORDINARY), 1);
    EXPECT_EQ(h.io.bells, 1);
    EXPECT_EQ(screen_bytes(1, 1, 1).size(), 1u);
}

TEST_F(send_fixture, BoxIsShownBeforeTheFirstByteAndEscStopsAtTheNextBlock) {
    struct watching_io : fake_platform {
        harness* h = nullptr;
        std::vector<std::string> seen;  // what the port held at each present
        std::string box;
        void present() override {
            seen.push_back(h->port_bytes());
            if (box.empty()) box = screen_row(10);
        }
    } io;
    io.h = &h;
    io.stop_at = 2;  // Esc arrives during the second block
    set_platform(&io);
    std::string bytes(3 * SEND_BUFFER_SIZE + 10, 'z');
    h.write_file("in.bin", bytes);
    std::string before = screen_dump();
    EXPECT_EQ(send_file(h.path("in.bin"), SEND_ORDINARY), SEND_STOPPED);
    set_platform(&h.io);
    ASSERT_FALSE(io.seen.empty());
    EXPECT_EQ(io.seen[0], "");  // on screen before any byte went out
    EXPECT_NE(io.box.find("Sending "), std::string::npos) << io.box;
    EXPECT_EQ(h.port_bytes().size(), 2 * SEND_BUFFER_SIZE);  // what was sent stays sent
    EXPECT_EQ(screen_dump(), before);                       // the box is gone
    EXPECT_EQ(io.bells, 0);
    end_printer_action();  // the program waits for a key
    // The last block sent ends the transfer without asking.
    io.stop_checks = 0;
    io.stop_at = 1;
    set_platform(&io);
    h.write_file("small.bin", "abc");
    EXPECT_EQ(send_file(h.path("small.bin"), SEND_ORDINARY), 0);
    set_platform(&h.io);
    EXPECT_EQ(io.stop_checks, 0);
}

TEST_F(send_fixture, EscDuringAStalledWriteStopsWithoutABox) {
    struct cut_link : port_link {
        long write(const void*, size_t) override { return 0; }
        std::string reason() const override { return "Stopped"; }
        bool stopped() const override { return true; }
    };
    output_port.link = std::make_unique<cut_link>();
    h.write_file("in.bin", std::string(3000, 'a'));
    EXPECT_EQ(send_file(h.path("in.bin"), SEND_ORDINARY), SEND_STOPPED);
    EXPECT_EQ(h.io.bells, 0);
    // The rest of the action is not tried; the next action is.
    EXPECT_EQ(printer_write("x", 1), 1);
    EXPECT_EQ(h.io.bells, 0);
    end_printer_action();
    h.use_output_file();
    open_printer_port(1);
    EXPECT_EQ(printer_write("x", 1), 0);
}

TEST_F(send_fixture, TheBoxIsShownAndTheEndToo) {
    h.write_file("in.bin", std::string(200000, 'x'));
    h.io.presents = 0;
    EXPECT_EQ(send_file(h.path("in.bin"), SEND_ORDINARY), 0);
    // On a clock that stands still: the box at once, then the screen
    // without it when the send ends.
    EXPECT_EQ(h.io.presents, 2);
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(h.io.shown.cells[r][c], cell_screen.cells[r][c]);
}
