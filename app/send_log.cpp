#include "app/send_log.h"

#include <ctime>
#include <memory>

#include "app/dry_run.h"
#include "app/explain_action.h"
#include "commands/command_menus.h"
#include "commands/emulation_mode.h"
#include "explain/explain_decoder.h"
#include "platform/files.h"
#include "printer/port.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

send_log_state send_log;

namespace {

// The decoder of the action under way, from its first byte.
std::unique_ptr<explain_decoder> action_bytes;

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
        action_bytes = std::make_unique<explain_decoder>([](const explain_record&) {},
                                                         language_of_mode(printer_mode.current_mode));
    action_bytes->feed(bytes, count);
}

void action_ended() {
    if (!action_bytes) return;
    action_bytes->finish();
    const std::string line = log_line(local_time(), action_in_words(), output_port.port_name, action_bytes->summary());
    action_bytes.reset();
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
}

void watch_port_for_log() { set_port_watch({took_bytes, action_ended, logging}); }
