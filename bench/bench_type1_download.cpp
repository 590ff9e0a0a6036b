// Type 1 downloads to an output file, process against process: the
// installed program's `printwarden download` of the largest URW font (in
// PostScript mode, loading and saving "prev.dat" as the user's run does,
// with bench_driver's download of the same font beside it) against
// t1ascii converting it; 896 fonts marked and downloaded by bench_driver in
// a terminal, drawing its boxes, against a t1ascii loop; and the bytes
// those 896 downloads add to the terminal's output.
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/figure.h"
#include "bench/support/installed_program.h"
#include "bench/support/run_process.h"
#include "commands/emulation_mode.h"

namespace fs = std::filesystem;

namespace {

// Shown as a peer of the measured bytes, so the table's ratio is the share of the limit used: 50
// KB gives 0.50x.
constexpr double TERMINAL_LIMIT_KB = 100;

std::string driver() { return own_folder() + "/bench_driver"; }
std::string output() { return bench_folder("type1-out") + "/out.ps"; }

std::string fonts_missing(const std::string& needed) {
    if (needed.empty()) return "fonts-urw-base35 is not installed";
    if (!have_program("t1ascii")) return "t1ascii is not installed (t1utils)";
    return "";
}

// A run that must leave a non-empty output file.
sample into_output(const std::vector<std::string>& argv, bool to_stdout) {
    fs::remove(output());
    sample s = process_sample(run_timed(argv, {to_stdout ? output() : ""}));
    std::error_code ec;
    if (s.value >= 0 && fs::file_size(output(), ec) == 0) s = {-1, 0, "nothing was downloaded"};
    return s;
}

sample largest_program() {
    static const std::string state = state_bytes(output(), MODE_POSTSCRIPT);
    put_state(state);
    return into_output({installed_program(), "download", largest_urw_font()}, false);
}
sample largest_driver() { return into_output({driver(), "type1", output(), largest_urw_font()}, false); }
sample largest_t1ascii() { return into_output({"t1ascii", largest_urw_font()}, true); }

// In a pseudo terminal, where bench_driver draws its boxes as a user sees
// them.
sample in_pty(const std::vector<std::string>& argv) {
    fs::remove(output());
    sample s = process_sample(run_in_pty(argv, bench_folder("type1-out"), ""));
    if (s.value >= 0 && !fs::exists(output())) s = {-1, 0, "nothing was downloaded"};
    return s;
}

sample all_driver() { return in_pty({driver(), "type1-all", output(), type1_font_folder(), "screen"}); }
sample all_t1ascii() {
    return in_pty(
        {"sh", "-c", "for f in \"$1\"/*; do t1ascii \"$f\"; done > \"$2\"", "sh", type1_font_folder(), output()});
}

// What the downloads add to the terminal output: the run with the
// downloads less the same run that stops before them.
sample terminal_kb() {
    const std::string dir = bench_folder("type1-out");
    pty_run with = run_in_pty({driver(), "type1-all", output(), type1_font_folder(), "screen"}, dir, "");
    pty_run without =
        run_in_pty({driver(), "type1-all", output(), type1_font_folder(), "screen", "no-download"}, dir, "");
    if (with.seconds < 0 || without.seconds < 0) return {-1, 0, "the download failed"};
    return {(static_cast<double>(with.bytes) - static_cast<double>(without.bytes)) / 1024, 0, ""};
}

[[maybe_unused]] const bool added = add_figure({
                                        .name = "download the largest URW Type 1 font",
                                        .program = {"printwarden download", largest_program},
                                        .peer = {"t1ascii", largest_t1ascii},
                                        // clang-format off
        .also = {{"bench_driver type1", largest_driver}},
                                        // clang-format on
                                        .missing =
                                            [] {
                                                if (installed_program().empty())
                                                    return std::string("the program could not be installed");
                                                return fonts_missing(largest_urw_font());
                                            },
                                        .pairs = 25,
                                    }) &&
                                    add_figure({
                                        .name = "896 Type 1 fonts downloaded in a terminal",
                                        .program = {"bench_driver type1-all", all_driver},
                                        .peer = {"t1ascii loop", all_t1ascii},
                                        .missing = [] { return fonts_missing(type1_font_folder()); },
                                        .pairs = 7,
                                    }) &&
                                    add_figure({
                                        .name = "terminal bytes of 896 Type 1 downloads",
                                        .program = {"bench_driver type1-all", terminal_kb},
                                        .peer = {"limit",
                                                 [] {
                                                     return sample{TERMINAL_LIMIT_KB, 0, ""};
                                                 }},
                                        .missing = [] { return fonts_missing(type1_font_folder()); },
                                        .unit = "KB",
                                        .pairs = 1,
                                        .warm_up = false,
                                    });

}  // namespace
