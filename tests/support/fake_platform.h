// The platform seam for tests: scripted keys, a fake clock, a memory budget
// and captured standard output. Ending the process throws program_ended.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

struct program_ended {
    int status;
};

struct keys_exhausted {};

struct fake_platform : platform_io {
    std::deque<int> keys;
    int seconds_slept = 0;
    std::vector<int> sleeps;
    int bells = 0;
    uint64_t memory = 64ull << 20;
    bool colour = true;
    std::string out;
    std::string err;
    bool released = false;

    int read_key() override;
    void sleep_seconds(int seconds) override {
        seconds_slept += seconds;
        sleeps.push_back(seconds);
    }
    void bell() override { ++bells; }
    uint64_t free_memory() override { return memory; }
    bool has_colour() override { return colour; }
    void release_terminal() override { released = true; }
    void write_stdout(std::string_view text) override { out += text; }
    void write_stderr(std::string_view text) override { err += text; }
    [[noreturn]] void end_process(int status) override { throw program_ended{status}; }

    // Appends keys: characters of `text` and key codes.
    fake_platform& type(const std::string& text);
    fake_platform& press(int key, int times = 1);
};
