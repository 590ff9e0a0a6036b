#include "app/port_choice.h"

#include <cstring>
#include <string>

#include "app/core_state.h"
#include "app/port_survey.h"
#include "app/run_port.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/port_kinds.h"
#include "platform/port_link.h"
#include "printer/port.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
#include "ui/window_hooks.h"
#include "ui/window_loop.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

// The name prompt's window is as wide as the screen allows, as the widest
// lists are.
constexpr int NAME_WINDOW_LEFT = 4;
constexpr int NAME_WINDOW_WIDTH = 72;

static bool user_stops() { return platform().stop_requested(); }

constexpr char OTHER_PROMPT[] = "Printer name? ";
constexpr char FILE_PROMPT[] = "File name? ";

// What Up and Down step through: the printers `printwarden ports` lists.
// The print service is asked as a port is opened: bounded, and Esc gives
// the wait up.
static std::vector<std::string> printers_found() {
    platform().present();
    write_stop_scope stoppable(user_stops);
    return other_printer_names(survey_ports());
}

static void draw_port_prompt_help(window_id) {
    if (window_table[W_PORT_PROMPT].items[0] != OTHER_PROMPT) return;
    static const std::string help = "ESC=Cancel  \x18,\x19 = printers found   " + port_prompt_names();
    put_text(2, 24, help.c_str(), colour::HELP_LINE);
}

void register_port_prompt() {
    static const window_hooks hooks{.draw_help = draw_port_prompt_help};
    set_window_hooks(HOOKS_PORT_PROMPT, &hooks);
}

// Asks for a device or file name in window 35; false when cancelled.
static bool ask_port_name(const char* prompt, const std::string& offered, std::string& name) {
    window_def& w = window_table[W_PORT_PROMPT];
    int plen = static_cast<int>(std::strlen(prompt));
    uint8_t left = w.left;
    w.items[0] = prompt;
    w.items[1] = nullptr;
    w.left = NAME_WINDOW_LEFT;
    w.width = NAME_WINDOW_WIDTH;
    w.current = static_cast<uint8_t>(plen + 2);
    window_flow.current_window = W_PORT_PROMPT;
    open_current_window();
    draw_help_line();
    int cancelled = 0;
    name_field(w.left + plen + 2, w.top + 2, NAME_WINDOW_WIDTH - plen - 4, NAME_FIELD_MAX, offered, w.attr, name,
               cancelled, prompt == OTHER_PROMPT ? printers_found : nullptr);
    pop_screen();
    w.left = left;
    window_flow.current_window = top_window();
    return !cancelled && !name.empty();
}

void hang_up_printer() {
    if (!output_port.link) return;
    platform().present();
    write_stop_scope stoppable(user_stops);
    end_printer_connection();
}

void open_printer_port(int quiet) {
    std::string name =
        is_device_port(output_port.port_index) ? port_table_name(output_port.port_index) : output_port.port_name;
    if (!quiet && (output_port.port_index == PORT_OTHER || output_port.port_index == PORT_FILE)) {
        // A USB printer is offered, so that it is one Enter away.
        bool other = output_port.port_index == PORT_OTHER;
        if (!ask_port_name(other ? OTHER_PROMPT : FILE_PROMPT, other ? first_usb_printer() : "", name)) {
            output_port.port_index = output_port.previous_port_index;
            return;
        }
    }
    // The printer chosen before ends its job first: a cut it makes is told
    // with its name.
    if (!quiet) hang_up_printer();
    output_port.port_name = name;
    if (!quiet) note_port_chosen();
    if (quiet) {
        // At the start of a run with a screen, a network printer is reached
        // by the first write, so that one off line does not hold up the menu.
        reopen_printer_port(false, !program_run.command_line_switch);
    } else {
        // A network printer chosen here is connected at once: the screen
        // without the prompt is shown meanwhile, and Esc gives the wait up.
        platform().present();
        write_stop_scope stoppable(user_stops);
        if (!reopen_printer_port(true)) report_error(ERR_PORT_OPEN, output_port.port_name, output_port.reason);
    }
    if (output_port.port_index != 0) window_table[W_PORT_MENU].current = static_cast<uint8_t>(output_port.port_index);
    if (!program_run.command_line_switch) draw_status_line(1);
}
