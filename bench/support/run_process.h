// Whole processes for the benchmarks: started the same way for the program
// and its peers (no shell unless the peer is a shell loop), timed from the
// start to the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Runs argv with stdout sent to `stdout_path` (created or truncated; empty
// keeps /dev/null). Returns the seconds it took, or a negative number when
// it could not start or did not end with status 0.
double run_timed(const std::vector<std::string>& argv, const std::string& stdout_path = "");

struct pty_run {
    double seconds = -1;  // start to the marker (or to the end)
    uint64_t bytes = 0;   // what the process wrote to its terminal
};

// Runs argv in a fresh 80x25 pseudo terminal with TERM set to `term` and
// the working folder `dir`. With a marker, stops the process as soon as
// the marker has appeared on its terminal; without one, waits for its end.
pty_run run_in_pty(const std::vector<std::string>& argv, const std::string& dir, const std::string& marker,
                   const std::string& term = "xterm");

// The folder of the running benchmark program.
std::string own_folder();
