#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

uint64_t system_free_memory() {
    std::ifstream in("/proc/meminfo");
    std::string key, unit;
    uint64_t value = 0;
    while (in >> key >> value >> unit)
        if (key == "MemAvailable:") return value * 1024;
    return 64ull << 20;
}

void headless_io::sleep_seconds(int seconds) {
    if (seconds > 0) sleep(static_cast<unsigned>(seconds));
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
