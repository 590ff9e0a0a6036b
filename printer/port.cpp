#include "printer/port.h"

#include <cstdio>

#include "platform/cp437.h"

port_state port;

static void (*failure_sink)(const write_failure&) = nullptr;
static void (*note_sink)(std::string_view) = nullptr;

void reset_port_state() { port = port_state{}; }

const char* port_table_name(int index) {
    static const char* const names[] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                        "COM1", "COM2", "COM3", "COM4", "COM5"};
    return (index >= 0 && index <= 10) ? names[index] : "";
}

bool reopen_printer_port(bool fresh, bool later) {
    if (port.port_index >= 0 && port.port_index <= 10) port.port_name = port_table_name(port.port_index);
    port.link.reset();
    port.action_failed = false;
    port.reason.clear();
    // An output file chosen in the menu starts empty, so that it holds
    // exactly what was sent since; reopened at a later start it grows at
    // its end, so that nothing sent in an earlier run is overwritten.
    link_open how = port.port_index != PORT_FILE ? (later ? link_open::later : link_open::existing)
                    : fresh                       ? link_open::create
                                                  : link_open::append;
    port.link = open_port_link(locale_file_name(port.port_name), how, port.reason);
    return port.link != nullptr;
}

void set_write_failure_sink(void (*sink)(const write_failure&)) { failure_sink = sink; }
void set_job_note_sink(void (*sink)(std::string_view)) { note_sink = sink; }

void set_printer_subject(std::string_view name) { port.subject = name; }

// "244 KB", "3.1 MB", "12 bytes".
static std::string size_text(int64_t bytes) {
    char text[32];
    if (bytes < 1024) std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
    else if (bytes < 1024 * 1024) std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>(bytes / 1024));
    else std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Why the link failed; a connection the printer ended says how far the
// action got.
static std::string link_reason() {
    std::string reason = port.link->reason();
    const int64_t taken = port.link->taken();
    if (taken >= 0) {
        reason += " after " + size_text(taken);
        if (!port.subject.empty()) reason += " of " + port.subject;
    }
    return reason;
}

// The action failed or was stopped: nothing more of it goes, and what the
// printer has not taken is dropped, so that no cut job reaches it later.
static void give_up_action(long written, size_t count) {
    port.stopped = port.link && port.link->stopped();
    if (port.link) {
        if (!port.stopped) port.reason = link_reason();
        port.link->abandon();
    }
    // The box comes up here; it waits for a key, which ends the action, so
    // that the failure is noted after it.
    if (!port.stopped && failure_sink) failure_sink({port.port_name, written, count, port.reason});
    port.action_failed = true;
}

static int write_to_port(const void* bytes, size_t count, bool always) {
    port.stopped = false;
    if (port.action_failed && !always) return 1;
    long written = port.link ? port.link->write(bytes, count) : -1;
    if (written == static_cast<long>(count)) return 0;
    // Cut by the user: no box, and the rest of the action is not tried.
    give_up_action(written, count);
    return 1;
}

int printer_deliver() {
    port.stopped = false;
    if (port.action_failed) return 1;
    if (!port.link || port.link->deliver()) return 0;
    give_up_action(-1, 0);
    return 1;
}

void stop_printer_action() {
    port.stopped = true;
    port.action_failed = true;
    if (port.link) port.link->abandon();
}

int printer_write(const void* bytes, size_t count) { return write_to_port(bytes, count, false); }

int printer_write_always(const void* bytes, size_t count) { return write_to_port(bytes, count, true); }

bool printer_job_open() { return port.link && port.link->job_open(); }

bool end_printer_action() {
    port.action_failed = false;
    const bool ended = !port.link || port.link->end_job();
    if (!ended) {
        // Cut by the user: no box, as for a write.
        port.stopped = port.link->stopped();
        if (!port.stopped) {
            port.reason = link_reason();
            // The job's bytes are lost: told as a failed write is.
            if (failure_sink) failure_sink({port.port_name, -1, 0, port.reason});
        }
    }
    port.subject.clear();
    if (ended && port.link && note_sink) {
        const std::string note = port.link->note();
        if (!note.empty()) note_sink(note);
    }
    return ended;
}
