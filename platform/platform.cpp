#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

static platform_io* active = nullptr;

platform_io& platform() { return *active; }
void set_platform(platform_io* io) { active = io; }

void platform_io::write_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void wait_seconds(int seconds) {
    active->present();
    active->sleep_seconds(seconds);
}

void end_program(int status) {
    active->end_process(status);
    std::abort();
}
