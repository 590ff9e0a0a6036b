#include "app/port_choice.h"

#include <cstring>

#include "app/core_state.h"
#include "printer/port.h"
#include "ui/error_box.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
#include "ui/window_loop.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

// Asks for a device or file name in window 35; false when cancelled.
static bool ask_port_name(const char* prompt) {
    window_def& w = window_table[W_PORT_PROMPT];
    int plen = static_cast<int>(std::strlen(prompt));
    w.items[0] = prompt;
    w.items[1] = nullptr;
    w.width = static_cast<uint8_t>(plen + 18);
    w.current = static_cast<uint8_t>(plen + 2);
    ui.current_window = W_PORT_PROMPT;
    open_current_window();
    draw_help_line();
    int cancelled = 0;
    text_field(w.left + plen + 2, w.top + 2, 12, w.attr, 0, cancelled);
    pop_screen();
    ui.current_window = top_window();
    return !cancelled && input.text_input[0] != '\0';
}

void open_printer_port(int quiet) {
    if (port.port_index >= 0 && port.port_index <= 10) port.port_name = port_table_name(port.port_index);
    if (port.port_index == PORT_OTHER || port.port_index == PORT_FILE) {
        if (!quiet) {
            const char* prompt = port.port_index == PORT_OTHER ? "Printer name? " : "File name? ";
            if (!ask_port_name(prompt)) {
                port.port_index = port.previous_port_index;
                return;
            }
            port.port_name = input.text_input;
        }
    }
    if (!reopen_printer_port(!quiet) && !quiet) report_error(ERR_PORT_OPEN, port.port_name);
    if (port.port_index != 0) window_table[W_PORT_MENU].current = static_cast<uint8_t>(port.port_index);
    if (!core.command_line_switch) draw_status_line(1);
}
