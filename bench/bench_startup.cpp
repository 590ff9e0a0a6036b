// Start-up of the installed program in a pseudo terminal, from the start of
// the process to the painted main menu: against dialog showing a menu of 6
// items in the same kind of terminal, for both builds, and with a command
// file of 60,000 lines against a plain start.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/figure.h"
#include "bench/support/installed_program.h"
#include "bench/support/run_process.h"
#include "commands/emulation_mode.h"

namespace fs = std::filesystem;

namespace {

// The last text each paints: the program's status line, dialog's buttons.
constexpr char MENU_MARKER[] = "Printer Port: ";
constexpr char DIALOG_MARKER[] = "Cancel";
constexpr int BIG_FILE_LINES = 60000;

const std::string& big_command_file() {
    static const std::string path = [] {
        std::string p = bench_folder("start") + "/big.cds";
        std::ofstream big(p);
        for (int i = 0; i < BIG_FILE_LINES; ++i)
            big << (i % 2 ? "HP Row " : "KELM Row ") << i << ";27," << 40 + i % 50 << ",69\n";
        return p;
    }();
    return path;
}

sample in_pty(const std::vector<std::string>& argv, const std::string& marker) {
    return process_sample(run_in_pty(argv, bench_folder("start"), marker));
}

// The program's start, from a "prev.dat" whose port is an output file.
sample start(std::vector<std::string> args, const std::string& build = BUILD_STATIC) {
    static const std::string state = state_bytes(bench_folder("start") + "/out.prn", MODE_KELM);
    put_state(state);
    args.insert(args.begin(), installed_program(build));
    return in_pty(args, MENU_MARKER);
}

sample start_dialog() {
    return in_pty({"dialog", "--menu", "Main Menu", "20", "44", "6", "1", "Setup KELM", "2", "Setup HP", "3",
                   "Setup Plotter", "4", "Setup PostScript", "5", "Power-On Defaults", "6", "Printer Port"},
                  DIALOG_MARKER);
}

// The goals: the static build ahead of dialog, the package's (which loads
// the system's ncursesw, as dialog does) at its time; the memory of both
// near dialog's.
bool add_start(const std::string& build, double goal) {
    return add_figure({
        .name = "start to a painted main menu",
        .build = build,
        .program = {"printwarden", [build] { return start({}, build); }},
        .peer = {"dialog --menu", start_dialog},
        .missing =
            [build] {
                if (!have_program("dialog")) return std::string("dialog is not installed (tools/setup.sh bench)");
                return program_missing(build);
            },
        .pairs = 25,
        .goal = goal,
        .rss_goal = 1.2,
    });
}

[[maybe_unused]] const bool added = add_start(BUILD_STATIC, 0.95) && add_start(BUILD_PACKAGE, 1.0) &&
                                    add_figure({
                                        .name = "start, 60,000-line command file",
                                        .program = {"printwarden big.cds", [] { return start({big_command_file()}); }},
                                        .peer = {"plain start", [] { return start({}); }},
                                        .missing = [] { return program_missing(); },
                                    });

}  // namespace
