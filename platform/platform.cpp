#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

static platform_io* active = nullptr;
static interrupt_handler on_interrupt = nullptr;
static bool interrupting = false;
static void (*key_wait_hook)() = nullptr;

platform_io& platform() { return *active; }
void set_platform(platform_io* io) { active = io; }

static uint64_t steady_ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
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

void wait_seconds(int seconds) {
    active->present();
    active->sleep_seconds(seconds);
    active->discard_typeahead();
}

void discard_typeahead() {
    if (active) active->discard_typeahead();
}

void check_interrupt() {
    if (active) active->check_interrupt();
}

void set_interrupt_handler(interrupt_handler handler) { on_interrupt = handler; }

bool run_interrupt_handler() {
    if (!on_interrupt || interrupting) return false;
    interrupting = true;
    on_interrupt();
    interrupting = false;
    return true;
}

void end_program(int status) {
    active->end_process(status);
    std::abort();
}
