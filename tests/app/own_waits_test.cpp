// The program's own waits in the menus (9 seconds out of PostScript, 7
// before the guide in PostScript mode, 10 while the power-on defaults are
// set): Esc stops the action there, Ctrl-C ends the program, other keys
// are dropped; the record keeps the mode of the last sequence the printer
// took and the screen agrees with it.
#include <csignal>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/emulation_mode.h"
#include "commands/switch_sequences.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "support/harness.h"
#include "ui/ids.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

std::string sequence(int mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}

const std::string GUIDE = "GUIDE\r\n\f";

struct own_wait {
    const char* what;
    emulation_mode from;
    int power_on;  // the default emulation mode's field value: mode - 1
    std::vector<int> keys;
    const char* box;                           // a line of the box shown during the wait
    std::vector<emulation_mode> stopped_sent;  // the switches the printer has when the wait is stopped
    emulation_mode stopped_mode;
    window_id stopped_window;
    emulation_mode whole_mode;  // after the whole wait
};

const own_wait own_waits[] = {
    {"out of PostScript to HP",
     MODE_POSTSCRIPT,
     0,
     {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, 'b'},
     "Mode switch in progress, please wait.",
     {MODE_KELM},
     MODE_KELM,
     W_KELM_MENU,
     MODE_HP},
    {"the guide in PostScript mode",
     MODE_POSTSCRIPT,
     0,
     {KEY_F10},
     "Printing the Guide To Operations.",
     {MODE_KELM, MODE_POSTSCRIPT},
     MODE_POSTSCRIPT,
     W_MAIN,
     MODE_POSTSCRIPT},
    {"the power-on defaults, HP the default",
     MODE_PLOTTER,
     1,
     {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_END, KEY_ENTER},
     "been specified are now being set.",
     {MODE_KELM},
     MODE_KELM,
     W_MAIN,
     MODE_HP},
};

std::string sequences(const std::vector<emulation_mode>& modes) {
    std::string all;
    for (emulation_mode m : modes) all += sequence(m);
    return all;
}

int recorded_mode(const harness& h) {
    const std::string prev = h.read_file("prev.dat");
    return prev.size() > 5 ? prev[5] & 0x0F : -1;
}

// A run that reaches the wait of `w`, with `typed` pressed during it.
int run_to_the_wait(harness& h, const own_wait& w, std::vector<int> typed) {
    h.use_output_file();
    h.write_file("gto.prn", GUIDE);
    printer_mode.current_mode = w.from;
    form_table[FORM_COMMON_DEFAULTS].fields[0].value = static_cast<uint16_t>(w.power_on);
    form_table[FORM_COMMON_DEFAULTS].fields[0].saved = static_cast<uint16_t>(w.power_on);
    for (int k : w.keys) h.io.press(k);
    h.io.typed_while_waiting = std::move(typed);
    return h.run();
}

}  // namespace

// Esc during the wait: the rest of the action is not sent, the box goes,
// the record keeps the mode of the last sequence the printer took, and the
// screen shows it; the menus go on.
TEST(OwnWaits, EscStopsTheActionThere) {
    for (const own_wait& w : own_waits) {
        SCOPED_TRACE(w.what);
        harness h;
        EXPECT_EQ(run_to_the_wait(h, w, {'x', KEY_ESC}), -1);
        EXPECT_EQ(h.port_bytes(), sequences(w.stopped_sent));
        EXPECT_EQ(printer_mode.current_mode, w.stopped_mode);
        EXPECT_EQ(window_flow.current_window, w.stopped_window);
        EXPECT_EQ(screen_dump().find(w.box), std::string::npos) << screen_dump();
        EXPECT_NE(screen_row(25).find(traits_of(w.stopped_mode)->status_name), std::string::npos) << screen_row(25);
        EXPECT_TRUE(h.io.keys.empty());
    }
}

// Ctrl-C during the wait ends the program as it does in a window: the
// rest not sent, the record saved with what the printer took, the
// terminal given back.
TEST(OwnWaits, CtrlCEndsTheProgram) {
    for (const own_wait& w : own_waits) {
        SCOPED_TRACE(w.what);
        harness h;
        h.io.press('a');  // never read
        EXPECT_EQ(run_to_the_wait(h, w, {TYPED_CTRL_C}), 128 + SIGINT);
        EXPECT_EQ(h.port_bytes(), sequences(w.stopped_sent));
        EXPECT_EQ(recorded_mode(h), w.stopped_mode);
        EXPECT_TRUE(h.io.released);
    }
}

// Any other key typed during the wait is dropped: the action goes on to
// its end.
TEST(OwnWaits, OtherKeysAreDropped) {
    for (const own_wait& w : own_waits) {
        SCOPED_TRACE(w.what);
        harness h;
        EXPECT_EQ(run_to_the_wait(h, w, {'x', KEY_ENTER, KEY_DOWN, KEY_F3}), -1);
        EXPECT_GT(h.port_bytes().size(), sequences(w.stopped_sent).size());
        EXPECT_EQ(h.port_bytes().substr(0, SWITCH_SEQUENCE_LENGTH), sequence(MODE_KELM));
        EXPECT_EQ(printer_mode.current_mode, w.whole_mode);
        EXPECT_TRUE(h.io.keys.empty());
    }
}
