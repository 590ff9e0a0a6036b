#include "platform/platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/stop_signals.h"

static platform_io* active = nullptr;
static interrupt_handler on_interrupt = nullptr;
static bool interrupting = false;
// The status of the end the handler under way makes.
static int handler_status = 0;
static void (*key_wait_hook)() = nullptr;
static key_wait_watch watch;

platform_io& platform() { return *active; }
void set_platform(platform_io* io) { active = io; }

// Through the C library, so that a scenario's quicker clock
// (tests/support/quick_clock.cpp) reaches it.
static uint64_t steady_ms() {
    struct timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec / 1000000);
}

uint64_t platform_io::clock_ms() { return steady_ms(); }

uint64_t clock_now_ms() { return active ? active->clock_ms() : steady_ms(); }

void platform_io::write_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void set_key_wait_hook(void (*hook)()) { key_wait_hook = hook; }

void run_key_wait_hook() {
    if (key_wait_hook) key_wait_hook();
}

void set_key_wait_watch(key_wait_watch w) { watch = w; }

int key_wait_watched_handle() { return watch.handle ? watch.handle() : -1; }

void run_key_wait_watch() {
    if (watch.on_event) watch.on_event();
}

bool wait_seconds(int seconds) {
    active->present();
    const bool whole = active->pause_seconds(seconds);
    active->discard_typeahead();
    return whole;
}

void discard_typeahead() {
    if (active) active->discard_typeahead();
}

void check_interrupt() {
    if (active) active->check_interrupt();
}

bool user_asked_to_stop() { return active && active->stop_requested(); }

void set_interrupt_handler(interrupt_handler handler) { on_interrupt = handler; }

bool run_interrupt_handler(int status) {
    if (!on_interrupt || interrupting) return false;
    handler_status = status;
    // Also when the handler ends by unwinding (a test's end of the process).
    struct running {
        running() { interrupting = true; }
        ~running() { interrupting = false; }
    } guard;
    on_interrupt();
    return true;
}

bool interrupt_handler_running() { return interrupting; }

void end_program(int status) {
    if (const int sig = stop_signal()) status = 128 + sig;
    else if (interrupting && handler_status) status = handler_status;
    active->end_process(status);
    std::abort();
}
