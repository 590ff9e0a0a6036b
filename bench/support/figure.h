// A figure sets the program beside a peer doing the same work. Each side is
// a run that returns what it measured. After one warm-up run of each side
// the runs alternate, program then peer, for `pairs` pairs, and the table
// shows the median of the pairs' ratios program / peer with the smallest
// and the largest. A side in `also` (another way to run the program, such
// as bench_driver) runs in the same pairs and gets a line of its own
// against the same peer; where the program and the peer are processes, a
// line compares their peak resident sets, measured in the warm-up runs.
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

struct figure {
    std::string name{};
    side program{};
    side peer{};
    std::vector<side> also{};
    // Why the figure cannot be measured here (a missing peer or font, no
    // root), or empty. Asked once, before the first run.
    std::function<std::string()> missing{};
    std::string unit{};  // empty: the values are seconds, shown in ms
    int pairs = 9;
    bool warm_up = true;
};

// Adds a figure to the table, in the order added. Returns true, for the
// static initializer that calls it.
bool add_figure(figure f);

// A process run as a sample.
sample process_sample(const process_run& run);
sample process_sample(const pty_run& run);
