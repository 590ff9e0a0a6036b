// Type 1 downloads to an output file, process against process: the
// program's download against t1ascii converting the same fonts (one font
// without a screen; 896 fonts in a terminal, the program drawing its
// boxes); and the bytes the program writes to its terminal for the 896.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/figure_table.h"
#include "bench/support/run_process.h"

namespace fs = std::filesystem;

namespace {

// Shown as a peer of the measured bytes, so the table's ratio is the share of the limit used: 50
// KB gives 0.50x.
constexpr double TERMINAL_LIMIT_KB = 100;

std::string driver() { return own_folder() + "/bench_driver"; }
std::string output() { return bench_folder("type1-out") + "/out.ps"; }

// On false the benchmark is already marked as skipped and the caller must not start its loop. The
// program's side also needs t1ascii here, so a figure runs with both sides or with neither.
bool ready(benchmark::State& state, const std::string& needed) {
    if (needed.empty()) {
        state.SkipWithError("fonts-urw-base35 is not installed");
        return false;
    }
    if (!have_program("t1ascii")) {
        state.SkipWithError("t1ascii (t1utils) is not installed");
        return false;
    }
    return true;
}

// Times whole runs with the seconds run_timed returns, so removing the old output is not counted.
// The program is given the output's name as an argument; t1ascii writes to standard output, which
// to_stdout sends to the same file.
void timed(benchmark::State& state, const std::vector<std::string>& argv, bool to_stdout) {
    for (auto _ : state) {
        fs::remove(output());
        double s = run_timed(argv, to_stdout ? output() : "");
        // The old output was removed first, so a file found here comes from this run. With
        // to_stdout the file is created at the spawn, and only the exit status tells of a failure.
        if (s < 0 || !fs::exists(output())) {
            state.SkipWithError("the download failed");
            break;
        }
        state.SetIterationTime(s);
    }
    fs::remove(output());
}

void largest_program(benchmark::State& state) {
    if (ready(state, largest_urw_font())) timed(state, {driver(), "type1", output(), largest_urw_font()}, false);
}
void largest_t1ascii(benchmark::State& state) {
    if (ready(state, largest_urw_font())) timed(state, {"t1ascii", largest_urw_font()}, true);
}

// Both in a pseudo terminal, where the program draws its boxes as a user
// sees them.
void in_pty(benchmark::State& state, const std::vector<std::string>& argv) {
    const std::string dir = bench_folder("type1-out");
    for (auto _ : state) {
        fs::remove(output());
        // With an empty marker the run lasts until the process ends, and seconds stays negative
        // unless it ended with status 0.
        pty_run r = run_in_pty(argv, dir, "");
        if (r.seconds < 0 || !fs::exists(output())) {
            state.SkipWithError("the download failed");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
    fs::remove(output());
}

// The "screen" argument makes the driver use the terminal instead of the headless platform.
void all_program(benchmark::State& state) {
    if (ready(state, type1_font_folder()))
        in_pty(state, {driver(), "type1-all", output(), type1_font_folder(), "screen"});
}
// The "sh" after the script fills $0, so the font folder arrives as $1 and the output as $2.
void all_t1ascii(benchmark::State& state) {
    if (ready(state, type1_font_folder()))
        in_pty(state, {"sh", "-c", "for f in \"$1\"/*; do t1ascii \"$f\"; done > \"$2\"", "sh", type1_font_folder(),
                       output()});
}

// What the downloads add to the terminal output: the run with the
// downloads less the same run that stops before them.
void terminal_program(benchmark::State& state) {
    if (!ready(state, type1_font_folder())) return;
    const std::string dir = bench_folder("type1-out");
    double kb = 0;
    for (auto _ : state) {
        pty_run with = run_in_pty({driver(), "type1-all", output(), type1_font_folder(), "screen"}, dir, "");
        pty_run without =
            run_in_pty({driver(), "type1-all", output(), type1_font_folder(), "screen", "no-download"}, dir, "");
        if (with.seconds < 0 || without.seconds < 0) {
            state.SkipWithError("the download failed");
            break;
        }
        // Both counts are unsigned, so they are converted before the subtraction, which could
        // otherwise wrap below zero. With 153600 and 51200 bytes the result is 102400 / 1024 = 100
        // KB.
        kb = (static_cast<double>(with.bytes) - static_cast<double>(without.bytes)) / 1024;
    }
    fs::remove(output());
    // The table takes this counter in place of the time, and the label as its unit.
    state.counters[FIGURE_VALUE] = kb;
    state.SetLabel("KB");
}
void terminal_limit(benchmark::State& state) {
    // The loop has nothing to measure, but the library expects each benchmark to run it to its
    // end.
    for (auto _ : state) {
    }
    state.counters[FIGURE_VALUE] = TERMINAL_LIMIT_KB;
    state.SetLabel("KB");
}

}  // namespace

BENCHMARK(largest_program)->Name("Type 1 download, largest URW font/program")->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(largest_t1ascii)->Name("Type 1 download, largest URW font/t1ascii")->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(all_program)->Name("896 Type 1 fonts marked, downloaded/program")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(all_t1ascii)->Name("896 Type 1 fonts marked, downloaded/t1ascii loop")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// A single iteration is enough for a byte count; with more, kb would hold the last one's figure.
BENCHMARK(terminal_program)->Name("terminal bytes, 896 Type 1 downloads/program")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(terminal_limit)->Name("terminal bytes, 896 Type 1 downloads/limit")->Iterations(1);
