#include "printer/port.h"

#include "platform/cp437.h"
#include "platform/files.h"

port_state port;

static void (*failure_sink)(const write_failure&) = nullptr;

void reset_port_state() {
    if (port.printer_handle >= 0) file_close(port.printer_handle);
    port = port_state{};
}

const char* port_table_name(int index) {
    static const char* const names[] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                        "COM1", "COM2", "COM3", "COM4", "COM5"};
    return (index >= 0 && index <= 10) ? names[index] : "";
}

bool reopen_printer_port(bool fresh) {
    if (port.port_index >= 0 && port.port_index <= 10) port.port_name = port_table_name(port.port_index);
    if (port.printer_handle >= 0) {
        file_close(port.printer_handle);
        port.printer_handle = -1;
    }
    // An output file chosen in the menu starts empty, so that it holds
    // exactly what was sent since; reopened at a later start it grows at
    // its end, so that nothing sent in an earlier run is overwritten.
    if (port.port_index == PORT_FILE)
        port.printer_handle = fresh ? file_create(locale_file_name(port.port_name))
                                    : file_open_append(locale_file_name(port.port_name));
    else
        port.printer_handle = file_open_write(locale_file_name(port.port_name));
    return port.printer_handle >= 0;
}

void set_write_failure_sink(void (*sink)(const write_failure&)) { failure_sink = sink; }

int printer_write(const void* bytes, size_t count) {
    long written = port.printer_handle >= 0 ? file_write(port.printer_handle, bytes, count) : -1;
    if (written == static_cast<long>(count)) return 0;
    if (failure_sink) failure_sink({port.port_name, written, count});
    return 1;
}
