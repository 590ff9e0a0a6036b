#include "printer/port.h"

#include <cstring>

#include "app/core_state.h"
#include "app/dispatcher.h"
#include "platform/files.h"
#include "ui/ids.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/help_line.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
#include "ui/window_table.h"
#include "ui/window_state.h"

port_state port;

void reset_port_state() {
    if (port.printer_handle >= 0) file_close(port.printer_handle);
    port = port_state{};
}

const char* port_table_name(int index) {
    static const char* const names[] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                        "COM1", "COM2", "COM3", "COM4", "COM5"};
    return (index >= 0 && index <= 10) ? names[index] : "";
}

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
    if (port.printer_handle >= 0) {
        file_close(port.printer_handle);
        port.printer_handle = -1;
    }
    // An output file chosen in the menu starts empty, so that it holds
    // exactly what was sent since; reopened at a later start it grows at
    // its end, so that nothing sent in an earlier run is overwritten.
    if (port.port_index == PORT_FILE)
        port.printer_handle = quiet ? file_open_append(port.port_name) : file_create(port.port_name);
    else
        port.printer_handle = file_open_write(port.port_name);
    if (port.printer_handle < 0 && !quiet) report_error(ERR_PORT_OPEN);
    if (port.port_index != 0) window_table[W_PORT_MENU].current = static_cast<uint8_t>(port.port_index);
    if (!core.command_line_switch) draw_status_line(1);
}

int printer_write(const void* bytes, size_t count) {
    long written = port.printer_handle >= 0 ? file_write(port.printer_handle, bytes, count) : -1;
    if (written == static_cast<long>(count)) return 0;
    report_error(ERR_PRINTER_WRITE);
    return 1;
}
