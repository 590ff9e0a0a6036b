// The real backend: ncursesw renders the cell screen and reads the keys.
#pragma once
#include <string>

#include "platform/platform.h"

struct terminal_io : platform_io {
    // Takes the terminal; without a usable TERM it says so on standard
    // error, followed by what `without_terminal` makes (what works without
    // one), and ends the process with status 1.
    explicit terminal_io(std::string (*without_terminal)() = nullptr);
    ~terminal_io() override;
    int read_key() override;
    int read_text_key() override;
    void discard_typeahead() override;
    void present() override;
    bool stop_requested() override;
    void check_interrupt() override;
    void sleep_seconds(int seconds) override;
    bool pause_seconds(int seconds) override;
    void bell() override;
    uint64_t free_memory() override;
    bool has_colour() override;
    void release_terminal() override;
    void write_stdout(std::string_view text) override;
    [[noreturn]] void end_process(int status) override;
};

// Maps one ncurses key (from get_wch) to a key code; -1 drops it.
int map_terminal_key(int status, unsigned int wch);
