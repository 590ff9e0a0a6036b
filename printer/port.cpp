#include "printer/port.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

port_state output_port;

static void (*failure_sink)(const write_failure&) = nullptr;
static void (*note_sink)(std::string_view) = nullptr;
static void (*cut_sink)(std::string_view, bool) = nullptr;
static port_watch watch;

void reset_port_state() { output_port = port_state{}; }

// Ports 0 to 10 are the PC names in their order; "prev.dat" keeps the number.
static_assert(pc_port_name_count() == PORT_LAST_DEVICE + 1);

const char* port_table_name(int index) {
    static const std::array<std::string, PORT_LAST_DEVICE + 1> names = [] {
        std::array<std::string, PORT_LAST_DEVICE + 1> n;
        for (int i = 0; i <= PORT_LAST_DEVICE; ++i) n[static_cast<size_t>(i)] = pc_port_name(i);
        return n;
    }();
    return is_device_port(index) ? names[static_cast<size_t>(index)].c_str() : "";
}

port_kind port_kind_of(int index, const std::string& name) {
    if (index == PORT_FILE) return port_kind::output_file;
    if (is_device_port(index)) return port_kind::pc_port;
    for (port_kind named : {port_kind::network, port_kind::queue})
        if (has_port_prefix(named, name)) return named;
    return port_kind::device;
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
    if (!output_port.link) return false;
    output_port.link->name_job(output_port.job_title);
    output_port.link->keep_between_actions(output_port.keep_connection);
    return true;
}

void set_write_failure_sink(void (*sink)(const write_failure&)) { failure_sink = sink; }
void set_job_note_sink(void (*sink)(std::string_view)) { note_sink = sink; }
void set_cut_sink(void (*sink)(std::string_view, bool)) { cut_sink = sink; }

port_watch set_port_watch(port_watch w) {
    const port_watch was = watch;
    watch = w;
    return was;
}

void set_printer_subject(std::string_view name) { output_port.subject = name; }

// "244 KB", "3.1 MB", "12 bytes", "1 byte".
static std::string size_text(int64_t bytes) {
    char text[32];
    if (bytes == 1) return "1 byte";
    if (bytes < 1024) std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
    else if (bytes < 1024 * 1024) std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>(bytes / 1024));
    else std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Why the link failed; a connection the printer ended says how far the
// action got, in what is known: the bytes the printer acknowledged, not
// those it read.
static std::string link_reason() {
    std::string reason = output_port.link->reason();
    const int64_t taken = output_port.link->taken();
    if (taken >= 0) {
        reason += " after " + size_text(taken) + " sent";
        if (!output_port.subject.empty()) reason += " of " + output_port.subject;
    }
    return reason;
}

// The last action was cut after its end: told once, with what is known.
static void tell_cut(bool stopped) {
    output_port.reason = stopped ? output_port.link->reason() : link_reason();
    if (cut_sink) cut_sink(output_port.reason, stopped);
}

// Before the first byte of an action: a kept connection that the printer
// reset since the last one cut that one.
static void look_between_actions() {
    output_port.action_wrote = true;
    if (output_port.link && !output_port.link->check_idle()) tell_cut(false);
}

// A write that waits (a network printer looked up, connected, or taking
// nothing) is one the user can stop, wherever it is made.
struct stoppable_write {
    std::optional<write_stop_scope> scope;
    stoppable_write() {
        if (!write_stop_in_force()) scope.emplace(user_asked_to_stop);
    }
};

// After a stop signal nothing more is written: the action is stopped.
static bool stopping() {
    if (!stop_signal()) return false;
    if (!output_port.action_failed) stop_printer_action();
    output_port.stopped = true;
    return true;
}

// The action failed or was stopped: nothing more of it goes, and what the
// printer has not taken is dropped, so that no cut job reaches it later.
static void give_up_action(long written, size_t count) {
    output_port.stopped = output_port.link && output_port.link->stopped();
    if (output_port.link) {
        if (!output_port.stopped) output_port.reason = link_reason();
        output_port.link->abandon();
    }
    // The box comes up here; it waits for a key, which ends the action, so
    // that the failure is noted after it.
    if (!output_port.stopped && failure_sink) failure_sink({output_port.port_name, written, count, output_port.reason});
    output_port.action_failed = true;
}

static int write_to_port(const void* bytes, size_t count, bool always) {
    output_port.stopped = false;
    if (stopping() || (output_port.action_failed && !always)) return 1;
    if (!output_port.action_wrote) look_between_actions();
    const stoppable_write stoppable;
    long written = output_port.link ? output_port.link->write(bytes, count) : -1;
    if (written > 0 && watch.bytes) watch.bytes(bytes, static_cast<size_t>(written));
    if (written == static_cast<long>(count)) return 0;
    // Cut by the user: no box, and the rest of the action is not tried.
    give_up_action(written, count);
    return 1;
}

long printer_write_from(int in, int64_t offset, size_t count) {
    output_port.stopped = false;
    if (stopping() || output_port.action_failed) return -1;
    if (!output_port.action_wrote) look_between_actions();
    const uint64_t wanted = !watch.bytes ? 0 : watch.wanted ? watch.wanted() : UINT64_MAX;
    if (wanted >= count) return 0;  // the sender's buffer shows the watch every byte
    // The bytes the watch is to see are read for it; the system moves them all.
    std::vector<char> part(static_cast<size_t>(wanted));
    if (!part.empty() &&
        (file_seek(in, offset) < 0 || file_read(in, part.data(), part.size()) != static_cast<long>(part.size())))
        return 0;
    bool refused = false;
    const stoppable_write stoppable;
    const long written = output_port.link ? output_port.link->write_from(in, offset, count, refused) : -1;
    if (written > 0) {
        const size_t seen = part.size() < static_cast<size_t>(written) ? part.size() : static_cast<size_t>(written);
        if (seen) watch.bytes(part.data(), seen);
        if (static_cast<size_t>(written) > seen && watch.moved) watch.moved(static_cast<size_t>(written) - seen);
    }
    if (written == static_cast<long>(count) || (refused && written >= 0)) return written;
    give_up_action(written, count);
    return -1;
}

int printer_deliver() {
    output_port.stopped = false;
    if (stopping() || output_port.action_failed) return 1;
    const stoppable_write stoppable;
    if (!output_port.link || output_port.link->deliver()) return 0;
    give_up_action(-1, 0);
    return 1;
}

void stop_printer_action() {
    output_port.stopped = true;
    output_port.action_failed = true;
    if (output_port.link) output_port.link->abandon();
}

int printer_write(const void* bytes, size_t count) { return write_to_port(bytes, count, false); }

int printer_write_always(const void* bytes, size_t count) { return write_to_port(bytes, count, true); }

bool printer_job_open() { return output_port.link && output_port.link->job_open(); }

int printer_watch_handle() { return output_port.link ? output_port.link->idle_handle() : -1; }

bool check_printer_connection() {
    if (!output_port.link || output_port.link->check_idle()) return true;
    tell_cut(false);
    return false;
}

bool end_printer_connection() {
    end_printer_action();
    if (!output_port.link) return true;
    if (stop_signal()) {
        // A kept connection reset now may drop what the printer has not read.
        const bool kept = output_port.link->idle_handle() >= 0;
        output_port.link->abandon();
        if (kept) tell_cut(true);
        return !kept;
    }
    if (output_port.link->hang_up()) return true;
    tell_cut(output_port.link->stopped());
    return false;
}

void name_printer_job(const std::string& title) {
    if (!output_port.job_title.empty() || title.empty()) return;
    output_port.job_title = title;
    if (output_port.link) output_port.link->name_job(title);
}

bool end_printer_action() {
    if (watch.action_end) watch.action_end();
    output_port.action_failed = false;
    output_port.last_wrote = output_port.action_wrote;
    output_port.action_wrote = false;
    // The next action names its own job.
    if (!output_port.job_title.empty()) {
        output_port.job_title.clear();
        if (output_port.link) output_port.link->name_job("");
    }
    const bool ended = !output_port.link || output_port.link->end_job();
    output_port.last_cut = output_port.last_wrote && output_port.link && output_port.link->action_cut();
    if (!ended) {
        // Cut by the user: no box, as for a write.
        output_port.stopped = output_port.link->stopped();
        if (!output_port.stopped) {
            output_port.reason = link_reason();
            // The job's bytes are lost: told as a failed write is.
            if (failure_sink) failure_sink({output_port.port_name, -1, 0, output_port.reason});
        }
    }
    output_port.subject.clear();
    if (ended && output_port.link && note_sink) {
        const std::string note = output_port.link->note();
        if (!note.empty()) note_sink(note);
    }
    return ended;
}
