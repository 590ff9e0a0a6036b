#include "app/send_log.h"

#include <ctime>
#include <memory>

#include "app/dry_run.h"
#include "app/explain_action.h"
#include "commands/command_menus.h"
#include "commands/emulation_mode.h"
#include "explain/explain_decoder.h"
#include "explain/explain_render.h"
#include "platform/files.h"
#include "printer/port.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

send_log_state send_log;

namespace {

// Of each action, the bytes its summary reads; the rest are counted only.
constexpr uint64_t SUMMARY_PART = 64 * 1024;

// The decoder of the action under way, from its first byte, and the bytes
// the action sent.
std::unique_ptr<explain_decoder> action_bytes;
uint64_t action_length = 0;

const std::string& log_file() { return send_log.file.empty() ? command_file_memory.log_file : send_log.file; }

// A field holds no tab or line end.
std::string field(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text.empty() ? "-" : text;
}

// "2026-03-01T14:05:09+0100\tForm Feed\tLPT1\t1 byte, 1 command: Form Feed".
std::string log_line(const std::string& time, const std::string& action, const std::string& port,
                     const std::string& summary) {
    return field(time) + '\t' + field(action) + '\t' + field(port) + '\t' + field(summary) + '\n';
}

std::string local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[40];
    return std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &t) ? text : "-";
}

}  // namespace

std::string action_in_words() {
    if (!output_port.job_title.empty()) return output_port.job_title;
    if (!send_log.action.empty()) return send_log.action;
    const std::string title = window_name(window_flow.current_window);
    return title.empty() ? "PrintWarden" : title;
}

namespace {

bool logging() { return !dry_run.on && !log_file().empty(); }

void took_bytes(const void* bytes, size_t count) {
    if (!logging()) return;
    if (!action_bytes)
        action_bytes = std::make_unique<explain_decoder>(nullptr, language_of_mode(printer_mode.current_mode));
    if (action_length < SUMMARY_PART) {
        const uint64_t room = SUMMARY_PART - action_length;
        action_bytes->feed(bytes, count < room ? count : static_cast<size_t>(room));
    }
    action_length += count;
}

// Of a file, the part the summary reads passes the log; the rest is counted.
uint64_t wanted() {
    if (!logging()) return 0;
    return action_length < SUMMARY_PART ? SUMMARY_PART - action_length : 0;
}

void moved(size_t count) {
    if (logging()) action_length += count;
}

void action_ended() {
    if (!action_bytes) return;
    action_bytes->finish();
    const std::string line = log_line(local_time(), action_in_words(), output_port.port_name,
                                      explain_summary(action_bytes->totals(), action_length));
    action_bytes.reset();
    action_length = 0;
    // One write of the whole line at the end of the file, so that lines of
    // two runs never mix; a log that cannot be written is left.
    const int handle = file_open_append(log_file());
    if (handle == NO_HANDLE) return;
    file_write(handle, line.data(), line.size());
    file_close(handle);
}

}  // namespace

void reset_send_log() {
    send_log = send_log_state{};
    action_bytes.reset();
    action_length = 0;
}

void watch_port_for_log() { set_port_watch({took_bytes, action_ended, wanted, moved}); }
