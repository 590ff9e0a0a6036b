// What an action that was cut leaves in the printer's record, by the kind
// of port: a device or an output file keeps what was written, a network
// printer nothing sent on a connection that was reset, a print queue
// nothing of a job that was cancelled; in the menus, on the command line
// and with several -p. And the screen after the menus undo a switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "commands/emulation_mode.h"
#include "commands/send_file.h"
#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_files.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "state/prev_file.h"
#include "support/box_answers.h"
#include "support/fast_clock.h"
#include "support/harness.h"
#include "support/private_cupsd.h"
#include "support/tcp_sink.h"
#include "ui/ids.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

// Once `when` holds at a look of the stop check: the user stops there
// (without `act`), or `act` happens to the printer. Error boxes are
// answered without taking a queued key.
struct cut_when : box_answers {
    std::function<bool()> when;
    std::function<void()> act;
    bool done = false;
    bool stop_requested() override {
        if (done || !when || !when()) return false;
        done = true;
        if (!act) return true;
        act();
        return false;
    }
};

// The saved port: an output file by its path, else "Other Printer".
void use_port(harness& h, const std::string& name, int mode = MODE_KELM) {
    const bool file = name.compare(0, 5, "file:") == 0;
    prev_file p;
    p.port = file ? PORT_FILE : PORT_OTHER;
    p.name = file ? name.substr(5) : name;
    p.flags = static_cast<uint8_t>(mode);
    h.write_file("prev.dat", p.bytes());
}

const std::vector<std::string> FONT_NAMES = {"a", "b", "c"};

// KELM fonts large enough to take many blocks each; the size of one as it
// goes to the printer, its ID command included.
size_t write_fonts(harness& h) {
    std::filesystem::create_directories(h.dir / "kfonts");
    std::string font;
    for (const std::string& name : FONT_NAMES) {
        font_files::kelm k;
        k.name = "Font " + name;
        font = font_files::kelm_font(k) + std::string(300000, '\x55');
        h.write_file("kfonts/" + name + ".dlf", font);
    }
    return font.size() + 7;
}

std::vector<std::string> download_words(const harness& h) {
    std::vector<std::string> args{"download"};
    for (const std::string& name : FONT_NAMES) args.push_back(h.path("kfonts/" + name + ".dlf"));
    return args;
}

// The KELM menu's download list: every font marked, then downloaded.
void download_in_menus(fake_platform& io) {
    io.press(KEY_ENTER).press('m').type("kfonts").press(KEY_ENTER);
    for (size_t i = 0; i < FONT_NAMES.size(); ++i) io.press(KEY_SPACE).press(KEY_DOWN);
    io.press(KEY_ENTER).press(KEY_ESC, 2);
}

// The fonts the record of the port's printer remembers, as a later run
// lists them.
size_t fonts_remembered(harness& h, const std::string& port) {
    reset_all_state();
    set_platform(&h.io);
    h.io.out.clear();
    EXPECT_EQ(h.run({"-p", port, "downloaded"}), 0) << h.io.err;
    return static_cast<size_t>(std::count(h.io.out.begin(), h.io.out.end(), '\n'));
}

enum port_kind { OUTPUT_FILE, NETWORK, QUEUE };
enum cut_kind { USER_STOPS, PRINTER_FAILS };

struct cut_case {
    const char* what;
    port_kind port;
    cut_kind cut;
    bool keeps_what_was_written;  // else nothing of the action is kept
};

const cut_case cut_cases[] = {
    {"an output file, stopped", OUTPUT_FILE, USER_STOPS, true},
    {"a network printer, stopped", NETWORK, USER_STOPS, false},
    {"a network printer that resets", NETWORK, PRINTER_FAILS, false},
    {"a print queue, stopped", QUEUE, USER_STOPS, false},
    {"a print queue whose service goes", QUEUE, PRINTER_FAILS, false},
};

}  // namespace

// Three fonts, cut in the second: the record keeps the first only where
// the port still holds what was written.
TEST(CutActions, WhatADownloadCutInTheMiddleLeavesRemembered) {
    for (const cut_case& c : cut_cases) {
        for (bool menus : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (menus ? ", menus" : ", command line"));
            std::unique_ptr<private_cupsd> service;
            tcp_sink printer;
            harness h;
            const size_t one_font = write_fonts(h);
            std::string port = "file:" + h.path("out.prn");
            if (c.port == NETWORK) port = printer.name();
            if (c.port == QUEUE) {
                service = std::make_unique<private_cupsd>();
                if (!service->unavailable.empty()) GTEST_SKIP() << service->unavailable;
                ASSERT_TRUE(service->add_raw_queue("laser", printer.name()));
                port = "cups:laser";
            }
            if (c.port == NETWORK && c.cut == PRINTER_FAILS) printer.end_after(one_font + 4096, true);
            cut_when io;
            set_platform(&io);
            use_port(h, port);
            fast_clock clock(io);
            io.when = [] { return downloaded_fonts.count == 1; };
            if (c.port == QUEUE && c.cut == PRINTER_FAILS) io.act = [&] { service.reset(); };
            if (menus) download_in_menus(io);
            const int status = menus ? h.run() : h.run(download_words(h));
            set_platform(&h.io);
            EXPECT_EQ(status, menus ? 0 : 1) << io.err;
            EXPECT_EQ(fonts_remembered(h, port), c.keeps_what_was_written ? 1u : 0u);
        }
    }
}

// One command on two printers, stopped in the second font: each record
// follows what its own port holds.
TEST(CutActions, EachPrinterOfOneCommandKeepsWhatItsPortHolds) {
    private_cupsd service;
    if (!service.unavailable.empty()) GTEST_SKIP() << service.unavailable;
    tcp_sink printer;
    ASSERT_TRUE(service.add_raw_queue("laser", printer.name()));
    harness h;
    write_fonts(h);
    const std::string file = "file:" + h.path("out.prn");
    cut_when io;
    set_platform(&io);
    io.when = [] { return downloaded_fonts.count == 1; };
    fast_clock clock(io);
    std::vector<std::string> args{"-p", file, "-p", "cups:laser"};
    for (const std::string& word : download_words(h)) args.push_back(word);
    EXPECT_EQ(h.run(args), 1);
    set_platform(&h.io);
    EXPECT_EQ(fonts_remembered(h, file), 1u);
    EXPECT_EQ(fonts_remembered(h, "cups:laser"), 0u);
}

// Esc during the wait for a network printer to close its side after the
// job resets the connection, which may drop what the printer has not read:
// the record keeps nothing of the last action, in the menus (at the end of
// the run) and on the command line.
TEST(CutActions, EscInTheFinalHangUpKeepsNothingOfTheLastAction) {
    for (bool menus : {false, true}) {
        SCOPED_TRACE(menus ? "menus" : "command line");
        tcp_sink printer;
        printer.end_jobs(tcp_sink::STAYS_OPEN);
        harness h;
        cut_when io;
        set_platform(&io);
        use_port(h, printer.name());
        fast_clock clock(io);
        // Once the printer has the switch and no key is left to read: the
        // hang-up's wait.
        io.when = [&] { return printer.bytes().size() >= SWITCH_SEQUENCE_LENGTH && io.keys.empty(); };
        if (menus) io.press(KEY_ENTER).press('b').press(KEY_ESC, 2);  // the KELM menu: Switch to HP mode
        const int status = menus ? h.run() : h.run({"modeswitch", "HP"});
        set_platform(&h.io);
        EXPECT_EQ(status, menus ? 0 : 1);
        EXPECT_TRUE(io.done);
        EXPECT_EQ(h.read_file("prev.dat").at(5) & 0x0F, MODE_KELM);
        EXPECT_EQ(io.boxes, "");
    }
}

// A printer that resets the connection after a switch in the menus: once
// the box has said so, the screen shows the recorded mode's menu, as a
// switch to it would, and its rows go.
TEST(CutActions, AfterAnUndoneSwitchTheScreenShowsTheRecordedMode) {
    tcp_sink printer;
    printer.end_after(1, true);
    harness h;
    cut_when io;
    set_platform(&io);
    use_port(h, printer.name());
    fast_clock clock(io);
    io.press(KEY_ENTER).press('b');  // the KELM menu: Switch to HP mode
    io.watched_waits = 1;            // the reset comes while the menus wait for a key
    EXPECT_EQ(h.run(), -1);
    set_platform(&h.io);
    ASSERT_NE(io.boxes.find("It cut: Switch to HP mode"), std::string::npos) << io.boxes;
    EXPECT_EQ(printer_mode.current_mode, MODE_KELM);
    EXPECT_EQ(window_flow.current_window, W_KELM_MENU);
    const std::string screen = screen_dump();
    EXPECT_NE(screen.find(" ORV KELM Commands "), std::string::npos) << screen;
    EXPECT_EQ(screen.find("HP Commands"), std::string::npos) << screen;
    EXPECT_NE(screen_row(25).find(traits_of(MODE_KELM)->status_name), std::string::npos) << screen_row(25);
    EXPECT_EQ(window_table[W_MAIN].current, MODE_KELM);
}

// The guide stopped in its middle: what was written stays in an output
// file, and the printer is put back into its recorded mode after it.
TEST(CutActions, AGuideStoppedInItsMiddlePutsThePrinterBack) {
    harness h;
    h.use_output_file();
    const std::string guide(3 * SEND_BLOCK_SIZE, 'g');
    h.write_file("gto.prn", guide);
    printer_mode.current_mode = MODE_HP;
    h.io.stop_at = 1;  // after the first block
    h.io.press(KEY_F10);
    EXPECT_EQ(h.run(), -1);
    const std::string sent = h.port_bytes();
    const std::string kelm(reinterpret_cast<const char*>(mode_switch_sequences[MODE_KELM]), SWITCH_SEQUENCE_LENGTH);
    const std::string hp(reinterpret_cast<const char*>(mode_switch_sequences[MODE_HP]), SWITCH_SEQUENCE_LENGTH);
    ASSERT_GT(sent.size(), 2 * SWITCH_SEQUENCE_LENGTH);
    EXPECT_EQ(sent.substr(0, SWITCH_SEQUENCE_LENGTH), kelm);
    EXPECT_LT(sent.size(), guide.size());
    EXPECT_EQ(sent.substr(sent.size() - SWITCH_SEQUENCE_LENGTH), hp);
    EXPECT_EQ(printer_mode.current_mode, MODE_HP);
}

// A redownload the printer cut leaves the record as it was: the fonts and
// the mode they were downloaded in, for the next try after a power cycle.
TEST(CutActions, ARedownloadThePrinterCutLeavesTheRecordAsItWas) {
    tcp_sink printer;
    harness h;
    use_port(h, printer.name());
    font_files::pcl font;
    font.name = "Gothic";
    h.write_file("gothic.sfp", font_files::pcl_font(font));
    auto run = [&](const std::vector<std::string>& args) {
        reset_all_state();
        h.io.out.clear();
        h.io.err.clear();
        return h.run(args);
    };
    ASSERT_EQ(run({"modeswitch", "HP"}), 0) << h.io.err;
    ASSERT_EQ(run({"download", h.path("gothic.sfp")}), 0) << h.io.err;
    printer.end_after(1, true);
    EXPECT_EQ(run({"redownload"}), 1);
    EXPECT_EQ(h.read_file("prev.dat").at(5) & 0x0F, MODE_HP);
    EXPECT_EQ(fonts_remembered(h, printer.name()), 1u);
}
