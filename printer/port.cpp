#include "printer/port.h"

#include "platform/cp437.h"

port_state output_port;

static void (*failure_sink)(const write_failure&) = nullptr;

void reset_port_state() { output_port = port_state{}; }

const char* port_table_name(int index) {
    static const char* const names[] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                        "COM1", "COM2", "COM3", "COM4", "COM5"};
    return is_device_port(index) ? names[index] : "";
}

bool reopen_printer_port(bool fresh, bool later) {
    if (is_device_port(output_port.port_index)) output_port.port_name = port_table_name(output_port.port_index);
    output_port.link.reset();
    output_port.action_failed = false;
    output_port.reason.clear();
    // An output file chosen in the menu starts empty, so that it holds
    // exactly what was sent since; reopened at a later start it grows at
    // its end, so that nothing sent in an earlier run is overwritten.
    link_open how = output_port.port_index != PORT_FILE ? (later ? link_open::later : link_open::existing)
                    : fresh                             ? link_open::create
                                                        : link_open::append;
    output_port.link = open_port_link(locale_file_name(output_port.port_name), how, output_port.reason);
    if (output_port.link) output_port.link->name_job(output_port.job_title);
    return output_port.link != nullptr;
}

void set_write_failure_sink(void (*sink)(const write_failure&)) { failure_sink = sink; }

static int write_to_port(const void* bytes, size_t count, bool always) {
    output_port.stopped = false;
    if (output_port.action_failed && !always) return 1;
    long written = output_port.link ? output_port.link->write(bytes, count) : -1;
    if (written == static_cast<long>(count)) return 0;
    // Cut by the user: no box, and the rest of the action is not tried.
    output_port.stopped = output_port.link && output_port.link->stopped();
    if (!output_port.stopped) {
        if (output_port.link) output_port.reason = output_port.link->reason();
        // The box comes up here; it waits for a key, which ends the action,
        // so that the failure is noted after it.
        if (failure_sink) failure_sink({output_port.port_name, written, count, output_port.reason});
    }
    output_port.action_failed = true;
    return 1;
}

int printer_write(const void* bytes, size_t count) { return write_to_port(bytes, count, false); }

int printer_write_always(const void* bytes, size_t count) { return write_to_port(bytes, count, true); }

bool printer_job_open() { return output_port.link && output_port.link->job_open(); }

void name_printer_job(const std::string& title) {
    if (!output_port.job_title.empty() || title.empty()) return;
    output_port.job_title = title;
    if (output_port.link) output_port.link->name_job(title);
}

bool end_printer_action() {
    output_port.action_failed = false;
    // The next action names its own job.
    if (!output_port.job_title.empty()) {
        output_port.job_title.clear();
        if (output_port.link) output_port.link->name_job("");
    }
    if (!output_port.link || output_port.link->end_job()) return true;
    // Cut by the user: no box, as for a write.
    output_port.stopped = output_port.link->stopped();
    if (output_port.stopped) return false;
    output_port.reason = output_port.link->reason();
    // The job's bytes are lost: told as a failed write is.
    if (failure_sink) failure_sink({output_port.port_name, -1, 0, output_port.reason});
    return false;
}
