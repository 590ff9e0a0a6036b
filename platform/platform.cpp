#include "platform/platform.h"

#include <cstdlib>

static platform_io* active = nullptr;
static void (*key_wait_hook)() = nullptr;

platform_io& platform() { return *active; }
void set_platform(platform_io* io) { active = io; }

void set_key_wait_hook(void (*hook)()) { key_wait_hook = hook; }

void run_key_wait_hook() {
    if (key_wait_hook) key_wait_hook();
}

void wait_seconds(int seconds) {
    active->present();
    active->sleep_seconds(seconds);
}

void end_program(int status) {
    active->end_process(status);
    std::abort();
}
