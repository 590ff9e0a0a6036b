// Start-up in a pseudo terminal, from the start of the process to the
// painted main menu: against dialog showing a menu of 6 items in the same
// kind of terminal (whiptail stands in where dialog is missing), and with a
// command file of 60,000 lines against a plain start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/run_process.h"

namespace fs = std::filesystem;

namespace {

// The last text each paints: the program's status line, dialog's buttons.
constexpr char MENU_MARKER[] = "Printer Port: ";
constexpr char DIALOG_MARKER[] = "Cancel";
constexpr int BIG_FILE_LINES = 60000;

// The program copied into a folder of its own with the shipped command
// file and a command file of 60,000 lines.
const std::string& program_folder() {
    static const std::string dir = [] {
        std::string d = bench_folder("start");
        const fs::path build = fs::path(own_folder()).parent_path();
        fs::copy_file(build / "printwarden", fs::path(d) / "printwarden", fs::copy_options::overwrite_existing);
        for (const char* f : {"demo/default.cds", "demo/cards.dat"}) {
            std::error_code ec;
            fs::copy_file(build / f, fs::path(d) / fs::path(f).filename(), fs::copy_options::overwrite_existing, ec);
        }
        std::ofstream big(fs::path(d) / "big.cds");
        for (int i = 0; i < BIG_FILE_LINES; ++i)
            big << (i % 2 ? "HP Row " : "KELM Row ") << i << ";27," << 40 + i % 50 << ",69\n";
        return d;
    }();
    return dir;
}

void in_pty(benchmark::State& state, std::vector<std::string> argv, const std::string& marker) {
    const std::string& dir = program_folder();
    if (argv[0] == "printwarden") argv[0] = dir + "/printwarden";
    for (auto _ : state) {
        pty_run r = run_in_pty(argv, dir, marker);
        if (r.seconds < 0) {
            state.SkipWithError("the menu never appeared");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
}

void start_program(benchmark::State& state) { in_pty(state, {"printwarden"}, MENU_MARKER); }

void start_dialog(benchmark::State& state) {
    std::string tool = have_program("dialog") ? "dialog" : have_program("whiptail") ? "whiptail" : "";
    if (tool.empty()) {
        state.SkipWithError("neither dialog nor whiptail is installed");
        return;
    }
    state.SetLabel(tool);
    in_pty(state,
           {tool, "--menu", "Main Menu", "20", "44", "6", "1", "Setup KELM", "2", "Setup HP", "3", "Setup Plotter",
            "4", "Setup PostScript", "5", "Power-On Defaults", "6", "Printer Port"},
           DIALOG_MARKER);
}

void big_file_program(benchmark::State& state) { in_pty(state, {"printwarden", "big.cds"}, MENU_MARKER); }
void big_file_plain(benchmark::State& state) { in_pty(state, {"printwarden"}, MENU_MARKER); }

}  // namespace

BENCHMARK(start_program)->Name("start to a painted main menu/program")->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(start_dialog)->Name("start to a painted main menu/dialog")->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(big_file_program)->Name("start, 60,000-line command file/program")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(big_file_plain)->Name("start, 60,000-line command file/plain start")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
