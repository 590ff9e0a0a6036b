#include "settings/power_on.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "commands/switch_sequences.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "settings/forms.h"
#include "settings/page_format.h"
#include "settings/printer_bytes.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "ui/screen_stack.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

enum { DEFAULT_KELM, DEFAULT_HP, DEFAULT_PLOTTER, DEFAULT_POSTSCRIPT };

void set_field(form_id form, int n, int value) { form_table[form].fields[n].value = static_cast<uint16_t>(value); }
// The user confirms the form with Enter.
void confirm(form_id form) { settle_form(1, form); }

std::string kelm_switch() {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[MODE_KELM]), SWITCH_SEQUENCE_LENGTH);
}
std::string short_form(int m) { return bytes({0x1B, '[', 'K', 0x03, 0x00, 0xFE, 0x31, m}); }
std::string frame(int count, int mode) { return bytes({0x1B, '[', 'K', count, 0x00, 0xFE, 0x31, mode}); }

const char NOTICE_LINE[] = "  The power-on defaults that have ";

// Records, at each wait, whether window 17 was on the screen.
struct watching_platform : fake_platform {
    std::vector<bool> notice_at_wait;
    void sleep_seconds(int seconds) override {
        notice_at_wait.push_back(screen_text(21, 11, 34) == NOTICE_LINE);
        fake_platform::sleep_seconds(seconds);
    }
};

// A fresh run with window 18 open over the main menu, as when its fifth item
// is chosen, and the port an output file.
struct power_on_run {
    harness h;
    watching_platform io;
    power_on_run() {
        set_platform(&io);
        h.use_output_file();
        open_printer_port(1);
        window_flow.current_window = W_POWER_ON;
        open_current_window();
    }
    ~power_on_run() { set_platform(&h.io); }
};

struct power_on_fixture : ::testing::Test {
    power_on_run run;
    watching_platform& io = run.io;
    harness& h = run.h;
};

struct defaults_case {
    const char* name;
    std::function<void()> forms;
    std::string sent;  // after the KELM switch sequence
    std::vector<int> waits;
    emulation_mode mode;
};

}  // namespace

TEST_F(power_on_fixture, NothingChangedSendsAndShowsNothing) {
    printer_mode.current_mode = MODE_HP;
    std::string before = screen_dump();
    EXPECT_EQ(set_power_on_defaults(), 0);
    EXPECT_EQ(h.port_bytes(), "");
    EXPECT_TRUE(io.sleeps.empty());
    EXPECT_EQ(screen_dump(), before);
    EXPECT_EQ(printer_mode.current_mode, MODE_HP);
}

TEST(PowerOnDefaults, CommandsByChangedForms) {
    const defaults_case cases[] = {
        {"only Plotter, default KELM",
         [] {
             set_field(FORM_PLOTTER_DEFAULTS, 0, 1);
             set_field(FORM_PLOTTER_DEFAULTS, 2, 1);
             confirm(FORM_PLOTTER_DEFAULTS);
         },
         frame(4, 3) + bytes({0x85}) + short_form(1),
         {10},
         MODE_KELM},
        {"only common, default HP",
         [] {
             const int k[10] = {DEFAULT_HP, 1, 1, 1, SOURCE_TRAY2, 3, 4, 5, 2, 1};
             for (int n = 0; n < 10; ++n) set_field(FORM_COMMON_DEFAULTS, n, k[n]);
             confirm(FORM_COMMON_DEFAULTS);
         },
         frame(15, 2) + bytes({0, 0, 0, 0, 0, 0, 0x80 | 0x40 | 2 << 3 | 0x02 | 0x01, 3, 4, 5, 6, 2}),
         {10},
         MODE_HP},
        {"KELM values, default KELM: no short form",
         [] {
             const int f[9] = {1, 0, 1, 1, 1, 0, 1, 2, 4};
             for (int n = 0; n < 9; ++n) set_field(FORM_KELM_DEFAULTS, n, f[n]);
             confirm(FORM_KELM_DEFAULTS);
         },
         frame(6, 1) + bytes({0x80 | 0x20 | 0x08 | 0x04 | 0x02, 0x80 | 2 << 5 | 1, 5}),
         {10},
         MODE_KELM},
        {"KELM unchanged values, confirmed",
         [] { confirm(FORM_KELM_DEFAULTS); },
         frame(6, 1) + bytes({0x84, 0xA0, 1}),
         {10},
         MODE_KELM},
        {"HP initial values: Letter on tray 1, 60 lines, Roman-8",
         [] { confirm(FORM_HP_DEFAULTS); },
         frame(9, 2) + bytes({0xA0, 1, 0x02, 0x58, 0x01, 0x15}) + short_form(1),
         {10},
         MODE_KELM},
        {"HP card slot 2, position 31, ISO 60, default HP",
         [] {
             set_field(FORM_HP_DEFAULTS, 0, 0);  // 10 lines
             set_field(FORM_HP_DEFAULTS, 1, 0);
             set_field(FORM_HP_DEFAULTS, 2, 3);
             set_field(FORM_HP_DEFAULTS, 3, 30);
             confirm(FORM_HP_DEFAULTS);
             set_field(FORM_COMMON_DEFAULTS, 0, DEFAULT_HP);
         },
         frame(9, 2) + bytes({0x80 | 3 << 5, 31, 3600 >> 8, 3600 & 0xFF, 0x00, 0x04}),
         {10},
         MODE_HP},
        {"PostScript default with KELM and common",
         [] {
             confirm(FORM_KELM_DEFAULTS);
             set_field(FORM_COMMON_DEFAULTS, 0, DEFAULT_POSTSCRIPT);
             confirm(FORM_COMMON_DEFAULTS);
         },
         frame(12, 1) + bytes({0x84, 0xA0, 1, 0x88, 1, 1, 1, 1, 1}) + short_form(0x08),
         {10, 10},
         MODE_POSTSCRIPT},
        {"PostScript default with only Plotter",
         [] {
             confirm(FORM_PLOTTER_DEFAULTS);
             set_field(FORM_COMMON_DEFAULTS, 0, DEFAULT_POSTSCRIPT);
         },
         frame(4, 3) + bytes({0x80}) + short_form(1) + short_form(0x08),
         {10, 10},
         MODE_POSTSCRIPT},
        {"all four, default Plotter: the Plotter command last with the common group",
         [] {
             for (form_id f : {FORM_KELM_DEFAULTS, FORM_HP_DEFAULTS, FORM_PLOTTER_DEFAULTS}) confirm(f);
             set_field(FORM_COMMON_DEFAULTS, 0, DEFAULT_PLOTTER);
             confirm(FORM_COMMON_DEFAULTS);
         },
         frame(6, 1) + bytes({0x84, 0xA0, 1}) + frame(9, 2) + bytes({0xA0, 1, 0x02, 0x58, 0x01, 0x15}) + frame(10, 3) +
             bytes({0x80, 0x88, 1, 1, 1, 1, 1}),
         {10},
         MODE_PLOTTER},
    };
    for (const auto& c : cases) {
        power_on_run fresh;
        printer_mode.current_mode = MODE_HP;
        c.forms();
        EXPECT_EQ(set_power_on_defaults(), 0) << c.name;
        std::string sent = fresh.h.port_bytes();
        EXPECT_EQ(sent.substr(0, SWITCH_SEQUENCE_LENGTH), kelm_switch()) << c.name;
        EXPECT_EQ(sent.substr(SWITCH_SEQUENCE_LENGTH), c.sent) << c.name;
        EXPECT_EQ(fresh.io.sleeps, c.waits) << c.name;
        EXPECT_EQ(printer_mode.current_mode, c.mode) << c.name;
        for (int w = FORM_KELM_DEFAULTS; w <= FORM_COMMON_DEFAULTS; ++w)
            EXPECT_EQ(form_table[w].changed, 0) << c.name << " " << w;
    }
}

// The HP motion value: the length number of the default paper or envelope
// over the lines per page.
TEST(PowerOnDefaults, MotionValueBySourceAndSize) {
    struct {
        const char* name;
        int source, size_field, size, lines;
        int v;
    } cases[] = {
        {"manual paper legal", SOURCE_MANUAL_PAPER, 8, 1, 99, 46800 / 99},
        {"tray 1 executive", SOURCE_TRAY1, 5, 4, 10, 3420},
        {"tray 2 A4", SOURCE_TRAY2, 6, 3, 60, 642},
        {"tray 2 B5 paper", SOURCE_TRAY2, 6, 2, 10, 3276},
        {"feeder 7 3/4", SOURCE_ENVELOPE_FEEDER, 7, 0, 10, 2340},
        {"feeder 9", SOURCE_ENVELOPE_FEEDER, 7, 1, 10, 2835},
        {"feeder 10", SOURCE_ENVELOPE_FEEDER, 7, 2, 60, 510},
        {"manual envelope DL", SOURCE_MANUAL_ENVELOPE, 9, 3, 13, 2121},  // 27581 / 13
        {"manual envelope C5", SOURCE_MANUAL_ENVELOPE, 9, 4, 11, 2623},  // 28857 / 11
        {"manual envelope B5", SOURCE_MANUAL_ENVELOPE, 9, 5, 10, 3183},  // 31833 / 10
    };
    for (const auto& c : cases) {
        power_on_run fresh;
        set_field(FORM_COMMON_DEFAULTS, 4, c.source);
        set_field(FORM_COMMON_DEFAULTS, c.size_field, c.size);
        // The other sources' sizes must not count.
        for (int f : {5, 6, 7, 8, 9})
            if (f != c.size_field) set_field(FORM_COMMON_DEFAULTS, f, 1);
        set_field(FORM_HP_DEFAULTS, 0, c.lines - 10);
        confirm(FORM_HP_DEFAULTS);
        set_power_on_defaults();
        std::string cmd = fresh.h.port_bytes().substr(SWITCH_SEQUENCE_LENGTH, 14);
        ASSERT_EQ(cmd.size(), 14u) << c.name;
        int v = static_cast<uint8_t>(cmd[10]) << 8 | static_cast<uint8_t>(cmd[11]);
        EXPECT_EQ(v, c.v) << c.name;
    }
}

// Rows 1 to 23: everything but the help and status lines.
static std::string window_rows() {
    std::string dump = screen_dump();
    size_t end = 0;
    for (int row = 0; row < 23; ++row) end = dump.find('\n', end) + 1;
    return dump.substr(0, end);
}

TEST_F(power_on_fixture, NoticeShownDuringEachWaitThenClosed) {
    std::string before = window_rows();
    int depth = screen_stack.screen_depth;
    set_field(FORM_COMMON_DEFAULTS, 0, DEFAULT_POSTSCRIPT);
    confirm(FORM_COMMON_DEFAULTS);
    set_power_on_defaults();
    EXPECT_EQ(io.notice_at_wait, (std::vector<bool>{true, true}));
    EXPECT_EQ(window_flow.current_window, W_POWER_ON);
    EXPECT_EQ(screen_stack.screen_depth, depth);
    EXPECT_EQ(window_rows(), before);
    EXPECT_EQ(screen_text(18, 25, 10), "PostScript");
}

TEST_F(power_on_fixture, PageSettingsReset) {
    page_settings.lines_per_page = 30;
    page_settings.saved_lines_per_page = 30;
    form_variables.paper_size_memory[SOURCE_TRAY2] = 3;
    form_table[W_PAGE_FORMAT].fields[1].value = SOURCE_TRAY2;
    confirm(FORM_PLOTTER_DEFAULTS);
    set_power_on_defaults();
    EXPECT_EQ(page_settings.lines_per_page, 64);
    EXPECT_EQ(page_settings.saved_lines_per_page, 64);
    EXPECT_EQ(form_variables.paper_size_memory[SOURCE_TRAY2], 0);
    EXPECT_EQ(form_table[W_PAGE_FORMAT].fields[1].value, SOURCE_TRAY1);
}

TEST_F(power_on_fixture, SecondRunWithoutNewConfirmationSendsNothing) {
    confirm(FORM_HP_DEFAULTS);
    set_power_on_defaults();
    size_t sent = h.port_bytes().size();
    io.sleeps.clear();
    EXPECT_EQ(set_power_on_defaults(), 0);
    EXPECT_EQ(h.port_bytes().size(), sent);
    EXPECT_TRUE(io.sleeps.empty());
}

TEST_F(power_on_fixture, OfflinePrinterGivesOneBoxAndKeepsTheMode) {
    output_port.link.reset();
    printer_mode.current_mode = MODE_PLOTTER;
    set_field(FORM_COMMON_DEFAULTS, 0, DEFAULT_HP);
    confirm(FORM_PLOTTER_DEFAULTS);
    // The switch sequence fails with a box; the Plotter command and the HP
    // short form are not tried, so the printer is as it was and the form
    // stays marked.
    io.press(KEY_ENTER);
    EXPECT_EQ(set_power_on_defaults(), 1);
    EXPECT_EQ(io.bells, 1);
    EXPECT_TRUE(io.keys.empty());
    EXPECT_EQ(io.sleeps, std::vector<int>{10});
    EXPECT_EQ(printer_mode.current_mode, MODE_PLOTTER);
    EXPECT_EQ(form_table[FORM_PLOTTER_DEFAULTS].changed, 1);
    EXPECT_EQ(window_flow.current_window, W_POWER_ON);
}

TEST(CommonDefaults, BytesAndCountAtEachStart) {
    harness h;
    const int k[10] = {0, 1, 0, 1, SOURCE_MANUAL_ENVELOPE, 4, 3, 5, 2, 0};
    for (int n = 0; n < 10; ++n) set_field(FORM_COMMON_DEFAULTS, n, k[n]);
    for (int start : {9, 11, 14}) {
        uint8_t command[DEFAULTS_COMMAND_SIZE + 2] = {};
        append_common_defaults(command, start);
        EXPECT_EQ(command[3], start + 1) << start;
        EXPECT_EQ(command[4], 0) << start;
        const uint8_t expected[6] = {0x80 | 0x40 | 4 << 3 | 0x01, 3, 5, 4, 6, 1};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(command[start + i], expected[i]) << start << " " << i;
        EXPECT_EQ(command[start + 6], 0) << start;
    }
}
