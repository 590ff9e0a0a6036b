#include <gtest/gtest.h>

#include <cstring>

#include "app/core_state.h"
#include "app/dispatcher.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "printer/port.h"
#include "ui/error_box.h"
#include "ui/screen_stack.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

// Reports the error with one key queued, and keeps the screen as it was at
// the key press.
struct box_fixture : ::testing::Test {
    harness h;
    screen_state at_key;
    struct snap : fake_platform {};
    void report(error_id code) {
        struct capture : fake_platform {
            screen_state* out;
            int read_key() override {
                *out = cell_screen;
                return KEY_ENTER;
            }
        } io;
        io.out = &at_key;
        set_platform(&io);
        // The port boxes are handed the port's name.
        bool port_box = code == ERR_PRINTER_WRITE || code == ERR_PORT_OPEN;
        report_error(code, port_box ? std::string_view(output_port.port_name) : std::string_view());
        bells = io.bells;
        set_platform(&h.io);
    }
    int bells = 0;
    int at(int col, int row) const { return at_key.cells[row - 1][col - 1].ch; }
    int attr(int col, int row) const { return at_key.cells[row - 1][col - 1].attr; }
    // Width of the frame whose top-left corner is at (col, row).
    int frame_width(int col, int row) const {
        for (int c = col + 1; c <= 80; ++c)
            if (at(c, row) == 0xBF) return c - col + 1;
        return -1;
    }
};

}  // namespace

TEST_F(box_fixture, Geometry) {
    struct {
        error_id code;
        const char* port_name;
        int left, top, width, attr;
    } cases[] = {
        {ERR_PRINTER_WRITE, "lp0", 14, 8, 42, 0x34},
        {ERR_PRINTER_WRITE, "REPORT12.PRN", 14, 8, 50, 0x34},
        {ERR_PORT_OPEN, "lp0", 10, 6, 43, 0x34},
        // A PC name with the device behind it: "LPT1: (/dev/lp0)".
        {ERR_PORT_OPEN, "LPT1", 10, 6, 54, 0x34},
        {ERR_PORT_OPEN, "REPORT12.PRN", 10, 6, 50, 0x34},
        {ERR_CARDS_FILE, "", 16, 7, 38, 0x74},
        {ERR_ID_USED, "", 13, 9, 46, 0x70},
        {ERR_CHOOSE_DOWNLOAD, "", 8, 9, 56, 0x70},
        {ERR_CHOOSE_DELETE, "", 18, 10, 56, 0x70},
    };
    for (auto& c : cases) {
        output_port.port_name = c.port_name;
        window_flow.current_window = W_MAIN;
        report(c.code);
        EXPECT_EQ(at(c.left, c.top), 0xDA) << c.code;
        EXPECT_EQ(frame_width(c.left, c.top), c.width) << c.code;
        EXPECT_EQ(attr(c.left + 2, c.top + 2), c.attr) << c.code;
        EXPECT_EQ(bells, 1) << c.code;
    }
}

TEST_F(box_fixture, PortNameFollowsTheFirstLine) {
    output_port.port_name = "COM2";
    report(ERR_PRINTER_WRITE);
    std::string line;
    for (int c = 14 + 2; c < 14 + 2 + 37; ++c) line += static_cast<char>(at(c, 10));
    EXPECT_EQ(line, " Unable to access the printer at COM2");
}

TEST_F(box_fixture, PortBoxesAddTheReasonAndKeepLongNamesOnTheScreen) {
    struct capture : fake_platform {
        screen_state* out;
        int read_key() override {
            *out = cell_screen;
            return KEY_ENTER;
        }
    };
    const std::string long_name = "/home/someone/" + std::string(80, 'p') + "/lp0";
    const std::string long_reason = "Permission denied: add yourself to group " + std::string(40, 'g');
    struct {
        error_id code;
        std::string name, reason;
        int left, top, width;
        std::string name_shown, reason_shown;
    } cases[] = {
        // The reason fits in the box as it is.
        {ERR_PRINTER_WRITE, "/dev/usb/lp0", "Permission denied: add yourself to group lp", 14, 8, 50, "/dev/usb/lp0",
         "Permission denied: add yourself to group lp"},
        // A longer reason widens the box, up to the screen's edge.
        {ERR_PORT_OPEN, "cups:laser", "Print service not answering, try again later", 10, 6, 49, "cups:laser",
         "Print service not answering, try again later"},
        // A PC name says its device.
        {ERR_PRINTER_WRITE, "LPT1", "Permission denied", 14, 8, 54, "LPT1: (/dev/lp0)", "Permission denied"},
        // Too long for any box: the name's end and the reason's start.
        {ERR_PRINTER_WRITE, long_name, long_reason, 14, 8, 64, "..." + long_name.substr(long_name.size() - 23),
         long_reason.substr(0, 59)},
        {ERR_PORT_OPEN, long_name, "", 10, 6, 68, "..." + long_name.substr(long_name.size() - 27), ""},
    };
    for (const auto& c : cases) {
        capture io;
        io.out = &at_key;
        set_platform(&io);
        report_error(c.code, c.name, c.reason);
        set_platform(&h.io);
        EXPECT_EQ(frame_width(c.left, c.top), c.width) << c.code << c.name;
        std::string first, reason;
        for (int col = c.left + 2; col < c.left + c.width - 1; ++col) {
            first += static_cast<char>(at(col, c.top + 2));
            reason += static_cast<char>(at(col, c.top + 3));
        }
        EXPECT_EQ(first.substr(0, 33 + c.name_shown.size()), " Unable to access the printer at " + c.name_shown)
            << c.name;
        // At least two blanks before the frame.
        std::string rest = first.substr(33 + c.name_shown.size());
        EXPECT_GE(rest.size(), 2u) << c.name;
        EXPECT_EQ(rest, std::string(rest.size(), ' ')) << c.name;
        EXPECT_EQ(reason.substr(0, 1 + c.reason_shown.size()), " " + c.reason_shown) << c.name;
    }
}

TEST_F(box_fixture, WrongModeBoxTakesTheOtherColour) {
    window_flow.current_window = W_HP_MENU;  // grey command menu
    report(ERR_WRONG_MODE);
    EXPECT_EQ(attr(18, 9), 0x34);
    window_flow.current_window = W_PAGE_FORMAT;  // cyan form
    report(ERR_WRONG_MODE);
    EXPECT_EQ(attr(18, 9), 0x74);
}

TEST_F(box_fixture, FileNameBoxes) {
    failed_file_name = "abcdefghij";
    report(ERR_OPEN_FILE);
    EXPECT_EQ(frame_width(10, 6), 33);
    EXPECT_EQ(failed_file_name, "ABCDEFGHIJ");
    // Lines centred, one blank row between them.
    EXPECT_EQ(at(10 + 16 - 12 - 1, 8), 'U');
    EXPECT_EQ(at(10 + 16 - 5 - 1, 10), 'A');
    // Names that would reach past column 80 stay inside the screen.
    for (size_t len : {63u, 64u, 65u, 70u, 71u, 200u, 5000u}) {
        failed_file_name = std::string(len, 'x');
        report(ERR_OPEN_FILE);
        bool found = false;
        for (int col : {2, 10})
            if (at(col, 6) == 0xDA) {
                found = true;
                int w = frame_width(col, 6);
                EXPECT_GT(w, 0) << len;
                EXPECT_LE(col + w + 2, 80) << len;
            }
        EXPECT_TRUE(found) << len;
        EXPECT_EQ(failed_file_name.size(), len);
    }
}

TEST_F(box_fixture, ScreenIsRestoredAndHelpLineRedrawn) {
    window_flow.current_window = W_MAIN;
    open_current_window();
    screen_state before = cell_screen;
    output_port.port_name = "LPT1";
    report(ERR_PRINTER_WRITE);
    EXPECT_EQ(std::memcmp(before.cells, cell_screen.cells, sizeof cell_screen.cells), 0);
    EXPECT_EQ(window_flow.current_window, W_MAIN);
    EXPECT_EQ(screen_stack.screen_depth, 1);
}

TEST_F(box_fixture, UnknownCodesAndTheCommandLine) {
    EXPECT_EQ(report_error(static_cast<error_id>(109)), 8);
    EXPECT_EQ(report_error(static_cast<error_id>(120)), 19);
    program_run.command_line_switch = 1;
    for (error_id code : {ERR_PRINTER_WRITE, ERR_PORT_OPEN, ERR_WRONG_MODE, ERR_CARDS_FILE, ERR_OPEN_FILE, ERR_ID_USED,
                          ERR_SCAN_MEMORY, ERR_CHOOSE_DOWNLOAD, ERR_CHOOSE_DELETE})
        EXPECT_EQ(report_error(code), 0);
    EXPECT_EQ(h.io.bells, 0);
}

TEST_F(box_fixture, MemoryErrorEndsTheProgram) {
    h.io.press(KEY_ENTER);
    EXPECT_THROW(report_error(ERR_NO_MEMORY), program_ended);
    EXPECT_EQ(h.io.out, "");
}
