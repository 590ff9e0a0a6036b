#include "platform/headless.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/files.h"
#include "platform/serial_line.h"
#include "platform/stop_signals.h"

namespace {

// Read with one read into the stack, not a stream: a stream's locale would
// be built at every start for this alone.
uint64_t read_meminfo() {
    constexpr uint64_t UNKNOWN = 64ull << 20;
    char text[8192];
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return UNKNOWN;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return UNKNOWN;
    text[n] = '\0';
    const char* line = std::strstr(text, "MemAvailable:");
    if (!line) return UNKNOWN;
    char* end = nullptr;
    const unsigned long long kb = std::strtoull(line + sizeof "MemAvailable:" - 1, &end, 10);
    return end == line + sizeof "MemAvailable:" - 1 ? UNKNOWN : kb * 1024;
}

}  // namespace

// The figure moves slowly, and a start-up asks for it many times within a
// few milliseconds: it is read again only after a second.
uint64_t system_free_memory() {
    using clock = std::chrono::steady_clock;
    static uint64_t value = 0;
    static clock::time_point read_at;
    static bool have = false;
    const clock::time_point now = clock::now();
    if (!have || now - read_at >= std::chrono::seconds(1)) {
        value = read_meminfo();
        read_at = now;
        have = true;
    }
    return value;
}

namespace {

volatile sig_atomic_t interrupted = 0;

void on_interrupt(int sig) {
    if (interrupted || !write_stop_in_force()) {
        give_back_serial_lines();
        std::signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    interrupted = 1;
}

bool stops_in_order() { return write_stop_in_force(); }

}  // namespace

headless_io::headless_io() {
    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    // Outside a transfer nothing of an action is the printer's yet: the
    // process ends at once (its connection reset as it closes).
    catch_stop_signals({SIGTERM, SIGHUP}, nullptr, stops_in_order);
}

bool headless_io::stop_requested() { return interrupted != 0 || stop_signal() != 0; }

// A signal that stops the program ends the wait.
void headless_io::sleep_seconds(int seconds) {
    if (seconds > 0) sleep(static_cast<unsigned>(seconds));
}

// Ctrl-C (an interrupt) cuts it short, as a stop signal does.
bool headless_io::pause_seconds(int seconds) {
    sleep_seconds(seconds);
    return !stop_requested();
}

uint64_t headless_io::free_memory() { return system_free_memory(); }

void headless_io::write_stdout(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void headless_io::end_process(int status) {
    std::fflush(stdout);
    std::exit(status);
}
