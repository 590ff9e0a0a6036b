// The platform seam for tests: scripted keys, a fake clock, a memory budget,
// counted presents and captured standard output and error. Ending the
// process throws program_ended.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/screen.h"

struct program_ended {
    int status;
};

struct keys_exhausted {};

// Ctrl-C typed during a wait (typed_while_waiting): no key the program reads.
constexpr int TYPED_CTRL_C = 3;

struct fake_platform : platform_io {
    std::deque<int> keys;
    int seconds_slept = 0;
    std::vector<int> sleeps;
    int bells = 0;
    uint64_t memory = 64ull << 20;
    int memory_queries = 0;
    bool colour = true;
    std::string out;
    std::string err;
    bool released = false;
    int stop_checks = 0;  // calls of stop_requested
    int stop_at = 0;      // the call that answers true (0: none)

    bool stop_requested() override { return ++stop_checks == stop_at; }

    int interrupt_checks = 0;  // calls of check_interrupt
    int interrupt_at = 0;      // the call that finds Ctrl-C typed (0: none)
    // Ctrl-C ends the program as the terminal's does before the menus run.
    void check_interrupt() override {
        if (++interrupt_checks == interrupt_at) throw program_ended{0};
    }

    int presents = 0;
    screen_state shown;  // the screen as the last present showed it
    uint64_t clock = 0;  // clock_ms() gives this, then adds clock_step
    uint64_t clock_step = 0;

    // Keys the user presses during the next wait: they come before the
    // queued keys, unless the program discards them.
    std::vector<int> typed_while_waiting;
    size_t typed_ahead = 0;
    int discards = 0;

    // The next key reads that first wait (at most 10 s) for news on the
    // handle the key wait watches, and hand it on as the terminal's wait
    // does; await_watch is that first part.
    int watched_waits = 0;
    void await_watch();

    // After a stop signal the program ends at its next key wait, as the
    // terminal's wait ends it.
    int read_key() override;
    void present() override {
        ++presents;
        shown = cell_screen;
    }
    uint64_t clock_ms() override {
        uint64_t now = clock;
        clock += clock_step;
        return now;
    }
    void sleep_seconds(int seconds) override {
        seconds_slept += seconds;
        sleeps.push_back(seconds);
        keys.insert(keys.begin(), typed_while_waiting.begin(), typed_while_waiting.end());
        typed_ahead += typed_while_waiting.size();
        typed_while_waiting.clear();
    }
    // Esc or Ctrl-C typed during the wait cuts it short; after Ctrl-C the
    // next key read ends the program, as the terminal's does.
    bool interrupt_typed = false;
    bool pause_seconds(int seconds) override;
    void discard_typeahead() override {
        keys.erase(keys.begin(), keys.begin() + static_cast<long>(typed_ahead));
        typed_ahead = 0;
        ++discards;
    }
    void bell() override { ++bells; }
    uint64_t free_memory() override {
        ++memory_queries;
        return memory;
    }
    bool has_colour() override { return colour; }
    void release_terminal() override { released = true; }
    void write_stdout(std::string_view text) override { out += text; }
    void write_stderr(std::string_view text) override { err += text; }
    [[noreturn]] void end_process(int status) override { throw program_ended{status}; }

    // Appends keys: characters of `text` and key codes.
    fake_platform& type(const std::string& text);
    fake_platform& press(int key, int times = 1);
};
