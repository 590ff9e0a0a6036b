#include "platform/platform.h"

#include <chrono>
#include <cstdlib>

static platform_io* active = nullptr;

platform_io& platform() { return *active; }
void set_platform(platform_io* io) { active = io; }

uint64_t platform_io::clock_ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void wait_seconds(int seconds) {
    active->present();
    active->sleep_seconds(seconds);
}

void end_program(int status) {
    active->end_process(status);
    std::abort();
}
