// A backend without a terminal, for the modeswitch command line: nothing is
// drawn and no key is read.
#pragma once
#include "platform/platform.h"

struct headless_io : platform_io {
    // Ctrl-C (SIGINT) stops a transfer in force as Esc does in the menus,
    // so that what the printer has not taken is dropped; outside one, and
    // the second time, it ends the process as it always does.
    headless_io();
    bool stop_requested() override;
    int read_key() override { return 27; }
    void sleep_seconds(int seconds) override;
    bool pause_seconds(int seconds) override;
    void bell() override {}
    uint64_t free_memory() override;
    bool has_colour() override { return false; }
    void write_stdout(std::string_view text) override;
    [[noreturn]] void end_process(int status) override;
};

// Available memory as the system reports it, read at most once a second.
uint64_t system_free_memory();
