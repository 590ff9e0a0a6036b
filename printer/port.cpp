#include "printer/port.h"

#include <cstring>

#include "app/core_state.h"
#include "app/dispatcher.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/help_line.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
#include "ui/window_table.h"

port_state port;

void reset_port_state() { port = port_state{}; }

const char* port_table_name(int index) {
    static const char* const names[] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                        "COM1", "COM2", "COM3", "COM4", "COM5"};
    return (index >= 0 && index <= 10) ? names[index] : "";
}

// The name prompt's window is as wide as the screen allows, as the widest
// lists are.
constexpr int NAME_WINDOW_LEFT = 4;
constexpr int NAME_WINDOW_WIDTH = 72;

// Asks for a device or file name in window 35; false when cancelled.
static bool ask_port_name(const char* prompt, const std::string& offered, std::string& name) {
    window_def& w = window_table[35];
    int plen = static_cast<int>(std::strlen(prompt));
    uint8_t left = w.left;
    w.items[0] = prompt;
    w.items[1] = nullptr;
    w.left = NAME_WINDOW_LEFT;
    w.width = NAME_WINDOW_WIDTH;
    w.current = static_cast<uint8_t>(plen + 2);
    core.current_window = 35;
    open_current_window();
    draw_help_line();
    int cancelled = 0;
    int field = NAME_WINDOW_WIDTH - plen - 4;
    name_field(w.left + plen + 2, w.top + 2, field, NAME_FIELD_MAX, offered, w.attr, name, cancelled);
    pop_screen();
    w.left = left;
    core.current_window = top_window();
    return !cancelled && !name.empty();
}

void open_printer_port(int quiet) {
    if (port.port_index >= 0 && port.port_index <= 10) port.port_name = port_table_name(port.port_index);
    if (port.port_index == PORT_OTHER || port.port_index == PORT_FILE) {
        if (!quiet) {
            bool other = port.port_index == PORT_OTHER;
            std::string name;
            if (!ask_port_name(other ? "Printer name? " : "File name? ", other ? first_usb_printer() : "", name)) {
                port.port_index = port.previous_port_index;
                return;
            }
            port.port_name = name;
        }
    }
    port.link.reset();
    port.action_failed = false;
    // An output file chosen in the menu starts empty, so that it holds
    // exactly what was sent since; reopened at a later start it grows at
    // its end, so that nothing sent in an earlier run is overwritten.
    link_open how = port.port_index != PORT_FILE ? link_open::existing
                    : quiet                       ? link_open::append
                                                  : link_open::create;
    port.reason.clear();
    port.link = open_port_link(port.port_name, how, port.reason);
    if (!port.link && !quiet) report_error(103);
    if (port.port_index != 0) window_table[6].current = static_cast<uint8_t>(port.port_index);
    if (!core.command_line_switch) draw_status_line(1);
}

static int write_to_port(const void* bytes, size_t count, bool always) {
    if (port.action_failed && !always) return 1;
    long written = port.link ? port.link->write(bytes, count) : -1;
    if (written == static_cast<long>(count)) return 0;
    if (port.link) port.reason = port.link->reason();
    report_error(102);
    port.action_failed = true;
    return 1;
}

int printer_write(const void* bytes, size_t count) { return write_to_port(bytes, count, false); }

int printer_write_always(const void* bytes, size_t count) { return write_to_port(bytes, count, true); }

void end_printer_action() {
    if (port.link) port.link->end_job();
    port.action_failed = false;
}
