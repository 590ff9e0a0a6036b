#include "app/providers.h"

#include "app/action_record.h"
#include "app/core_state.h"
#include "app/form_explanation.h"
#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "app/row_explanation.h"
#include "app/send_log.h"
#include "commands/emulation_mode.h"
#include "fonts/font_windows.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"
#include "printer/port.h"
#include "ui/error_box.h"
#include "ui/explain_box.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

status_values status_now() {
    const mode_traits* mode = traits_of(printer_mode.current_mode);
    return {mode ? mode->status_name : nullptr, output_port.port_name};
}

bool running_the_switch() { return program_run.command_line_switch != 0; }

bool user_stops() { return platform().stop_requested(); }

// A user action ends where the program waits for a key. A print service
// may keep the end of a job waiting: the screen is shown meanwhile, and
// Esc gives the wait up. An action the printer cut leaves nothing in the
// record.
void end_action() {
    const std::string name = output_port.action_wrote ? action_in_words() : std::string();
    if (!printer_job_open()) {
        end_printer_action();
    } else {
        platform().present();
        write_stop_scope stoppable(user_stops);
        end_printer_action();
    }
    if (note_action_end(output_port.last_wrote, output_port.last_cut, name) && !running_the_switch())
        show_recorded_mode();
}

// Runs before every read of a key in the menus. Whatever runs here keeps the
// keys typed ahead (a paste, a burst from a slow link): they are read next.
// More work while the menus wait for a key goes here, under the same rule.
void before_key_wait() { end_action(); }

// The last action was cut after its end: the record keeps nothing of it,
// the screen shows the record, and when the printer cut it, the box names
// the printer and the action. A reset the program made (the user gave the
// wait for the hang-up up, a stop signal) may have dropped what the printer
// had not read as well.
void show_cut(std::string_view reason, bool stopped) {
    const std::string action = last_action_name();
    if (!undo_cut_action()) return;
    if (!running_the_switch()) show_recorded_mode();
    if (stopped || stop_signal()) return;
    report_error(ERR_ACTION_CUT, output_port.port_name, "It cut: " + action + "\n" + std::string(reason));
}

// The wait for a key watches a kept connection to a network printer,
// beside the keys and under the same rule: nothing typed is read for it.
void watch_connection() { check_printer_connection(); }

// The box comes up inside the failing write, before the caller's next one.
void show_write_failure(const write_failure& f) { report_error(ERR_PRINTER_WRITE, f.port_name, f.reason); }

// A job the print service keeps (a stopped queue): a box, once a run.
void show_job_note(std::string_view note) {
    if (program_run.job_note_shown) return;
    program_run.job_note_shown = true;
    report_error(ERR_JOB_WAITS, note);
}

// F1: a form says what its values would send, a menu what its row sends.
std::vector<std::string> explain_window_row(window_id w, int row) {
    return window_kind_of(w) == WIN_FORM ? explain_form(w) : explain_menu_row(w, row);
}

}  // namespace

void install_providers() {
    set_status_source(status_now);
    set_screenless_source(running_the_switch);
    set_write_failure_sink(show_write_failure);
    set_job_note_sink(show_job_note);
    set_key_wait_hook(before_key_wait);
    set_cut_sink(show_cut);
    set_key_wait_watch({printer_watch_handle, watch_connection});
    register_font_windows();
    register_port_prompt();
    set_explanation_source(explain_window_row);
    watch_port_for_log();
}
