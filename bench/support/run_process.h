// Whole processes for the benchmarks: started the same way for the program
// and its peers (no shell unless the peer is a shell loop), timed from the
// start to the end, with the peak resident set the kernel counted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct process_run {
    double seconds = -1;   // start to end; negative when it failed
    long peak_rss_kb = 0;  // see peak_rss_scope
    std::string error;     // why it failed, when it did
};

// Where a process's standard output goes: a file (created or truncated), an
// open descriptor the caller keeps, or /dev/null.
struct process_output {
    std::string path;
    int fd = -1;
};

// Runs argv to its end; it fails unless it ends with status 0.
process_run run_timed(const std::vector<std::string>& argv, const process_output& out = {});

// Runs `from | to`: `from`'s standard output is a pipe that `to` reads as
// its standard input, and `to`'s output goes to `out`. Timed from the start
// of both until both have ended; it fails unless both end with status 0.
// Under peak_rss_scope the peak is `to`'s.
process_run run_piped(const std::vector<std::string>& from, const std::vector<std::string>& to,
                      const process_output& out = {});

// While one lives, run_timed and run_in_pty with a marker also measure the
// process's peak resident set (VmHWM, its own memory only): run_timed
// traces the process to its exit, where the peak is read, so a run under
// the scope is not one to time. Without it peak_rss_kb stays 0.
struct peak_rss_scope {
    peak_rss_scope();
    ~peak_rss_scope();
    peak_rss_scope(const peak_rss_scope&) = delete;
    peak_rss_scope& operator=(const peak_rss_scope&) = delete;
};

struct pty_run {
    double seconds = -1;   // start to the marker (or to the end)
    long peak_rss_kb = 0;  // see peak_rss_scope
    uint64_t bytes = 0;    // what the process wrote to its terminal
};

// Runs argv in a fresh 80x25 pseudo terminal with TERM set to `term` and
// the working folder `dir`. With a marker, stops the process as soon as
// the marker has appeared on its terminal; without one, waits for its end.
pty_run run_in_pty(const std::vector<std::string>& argv, const std::string& dir, const std::string& marker,
                   const std::string& term = "xterm");

// The folder of the running benchmark program.
std::string own_folder();
