#include "app/mode_switch.h"

#include <string>

#include "app/core_state.h"
#include "app/dry_run.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "printer/port.h"
#include "settings/page_format.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/screen_stack.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

// The power-on default mode, from the first field of the common defaults.
emulation_mode power_on_default_mode() {
    const field_def* f = form_table[FORM_COMMON_DEFAULTS].fields;
    emulation_mode mode = f ? mode_from_number(f[0].value + 1) : MODE_KELM;
    return mode != MODE_NONE ? mode : MODE_KELM;
}

// Seconds the printer needs to leave PostScript.
constexpr int LEAVING_POSTSCRIPT_WAIT = 9;

static void draw_switch_box() {
    const std::string line(41, '\xC4');
    put_text(20, 9, ("\xDA" + line + "\xBF").c_str(), colour::CYAN_WINDOW);
    put_text(20, 10, "\xB3  Mode switch in progress, please wait.  \xB3", colour::CYAN_WINDOW);
    put_text(20, 11, ("\xC0" + line + "\xD9").c_str(), colour::CYAN_WINDOW);
    put_text(63, 10, "\xDB", colour::BLOCK_SHADOW);
    put_text(63, 11, "\xDB", colour::BLOCK_SHADOW);
    put_text(22, 12, std::string(42, '\xDB').c_str(), colour::BLOCK_SHADOW);
}

emulation_mode switch_detour(emulation_mode target) {
    const emulation_mode d = power_on_default_mode();
    const bool detour = printer_mode.current_mode == MODE_POSTSCRIPT && target != MODE_POSTSCRIPT &&
                        d != MODE_POSTSCRIPT && d != target;
    return detour ? d : MODE_NONE;
}

int switch_emulation_mode(emulation_mode target, int) {
    const emulation_mode cur = printer_mode.current_mode;
    // The mode of the last sequence the printer took.
    emulation_mode taken = MODE_NONE;
    if (emulation_mode d = switch_detour(target); d != MODE_NONE) {
        if (printer_write(mode_switch_sequences[d], SWITCH_SEQUENCE_LENGTH) != 0) return 1;
        taken = d;
        if (!program_run.command_line_switch) draw_switch_box();
        // A dry run sends nothing, so nothing needs the time. Esc during the
        // wait stops the switch there.
        if (!dry_run.on && !wait_seconds(LEAVING_POSTSCRIPT_WAIT)) target = MODE_NONE;
    }
    if (target != MODE_NONE && printer_write(mode_switch_sequences[target], SWITCH_SEQUENCE_LENGTH) == 0)
        taken = target;
    if (taken == MODE_NONE) return 1;
    if (taken != cur) forget_downloaded_font(0);
    if (!program_run.command_line_switch) record_mode_switch(taken);
    return taken == target ? 0 : 1;
}

namespace {

bool user_stops() { return platform().stop_requested(); }

// One sequence as a job of its own: true when the printer took it whole.
bool send_as_job(emulation_mode mode) {
    return printer_write(mode_switch_sequences[mode], SWITCH_SEQUENCE_LENGTH) == 0 && end_printer_action() &&
           !output_port.last_cut;
}

}  // namespace

int switch_on_command_line(emulation_mode target, emulation_mode& taken) {
    taken = MODE_NONE;
    write_stop_scope stoppable(user_stops);
    if (emulation_mode d = switch_detour(target); d != MODE_NONE) {
        if (!send_as_job(d)) return 1;
        taken = d;
        // A dry run sends nothing, so nothing needs the time.
        const bool whole = dry_run.on || wait_seconds(LEAVING_POSTSCRIPT_WAIT);
        if (!whole || user_stops()) {
            output_port.stopped = true;
            return 1;
        }
    }
    if (!send_as_job(target)) return 1;
    taken = target;
    return 0;
}

void show_recorded_mode() {
    const emulation_mode mode = printer_mode.current_mode;
    draw_status_line(1);
    // A command menu on top of the screen is the recorded mode's; one
    // under other windows stays, and their mode checks hold.
    const window_id old_menu = window_flow.current_window;
    const emulation_mode shown = mode_of_menu(old_menu);
    if (shown == MODE_NONE || old_menu != top_window()) return;
    const window_id now = menu_of(mode);
    window_flow.current_window = now;
    screen_stack.entries[screen_stack.screen_depth - 1].window = now;
    draw_list_rows(now, DRAW_FULL);
    window_table[W_MAIN].current = static_cast<uint8_t>(mode);
    const window_def& w = window_table[now];
    highlight_row(w.left + 4, w.top + w.current * w.line_step, w.width - 6);
    const window_def& old = window_table[old_menu];
    put_text(old.left + old.width - 13, old.top, std::string(12, '\xC4').c_str(), old.attr);
    draw_more_markers(now);
}

void record_mode_switch(emulation_mode mode) {
    printer_mode.current_mode = mode;
    show_recorded_mode();
    reset_page_settings();
}
