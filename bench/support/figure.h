// A figure sets the program beside a peer doing the same work. Each side is
// a run that returns what it measured. After a warm-up run of each side
// the runs alternate for `pairs` rounds, program first in one round and
// peer first in the next, and the table shows the median of the rounds'
// ratios program / peer with the smallest and the largest. A side in
// `also` (another way to run the program, such as bench_driver) runs in
// the same rounds and gets a line of its own against the same peer; where
// the program and the peer are processes, a line compares their peak
// resident sets, measured in three warm-up runs of each (median, smallest
// and largest ratio).
//
// A bench_*.cpp file adds its figures when the benchmark program starts:
//
//   const bool added = add_figure({
//       .name = "explain 100 MB",
//       .program = {"program", [] { return process_sample(run_timed({...})); }},
//       .peer = {"cat", [] { return process_sample(run_timed({"cat", ...})); }},
//       .missing = [] { return have_program("cat") ? "" : "cat is not installed"; },
//   });
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bench/support/run_process.h"

struct sample {
    double value = -1;     // seconds, or the figure's unit; negative when the run failed
    long peak_rss_kb = 0;  // of a process; 0 when the side is not one
    std::string error{};   // why the run failed
};

struct side {
    std::string name{};
    std::function<sample()> run{};
};

// Which build of the program a figure measures: the one of `make` and
// `make install` (the C++ runtime and ncursesw linked in), or the Debian
// package's (the system's shared libraries).
constexpr char BUILD_STATIC[] = "static";
constexpr char BUILD_PACKAGE[] = "package";

struct figure {
    std::string name{};  // shown with its build: "start to a painted main menu (package)"
    std::string build = BUILD_STATIC;
    side program{};
    side peer{};
    std::vector<side> also{};
    // Why the figure cannot be measured here (a missing peer or font, no
    // root), or empty. Asked once, before the first run.
    std::function<std::string()> missing{};
    std::string unit{};  // empty: the values are seconds, shown in ms
    int pairs = 9;
    bool warm_up = true;
    double goal = 0;      // the ratio the program should stay at or below; 0: none
    double rss_goal = 0;  // the same for the peak resident sets
};

// The figure's name as the table shows it and as BENCH_ARGS words match.
std::string figure_title(const figure& f);

// Adds a figure to the table, in the order added. Returns true, for the
// static initializer that calls it.
bool add_figure(figure f);

// A process run as a sample.
sample process_sample(const process_run& run);
sample process_sample(const pty_run& run);
