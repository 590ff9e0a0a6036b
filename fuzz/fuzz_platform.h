// A quiet platform for the fuzz targets: no screen, no waits, keys that
// answer every box, and a fixed memory budget.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "platform/keys.h"
#include "platform/platform.h"

struct fuzz_platform : platform_io {
    int read_key() override { return KEY_ENTER; }
    void sleep_seconds(int) override {}
    void bell() override {}
    uint64_t free_memory() override { return 64ull << 20; }
    bool has_colour() override { return true; }
    void write_stdout(std::string_view) override {}
    [[noreturn]] void end_process(int) override { std::abort(); }
};
