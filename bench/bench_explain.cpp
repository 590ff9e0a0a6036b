// `printwarden explain` as the user runs it, the installed program against
// cat reading the same file, both writing to /dev/null: a 100 MB job of
// what the menus send, round after round (bench_driver mixed-job). Once
// with the job's pages in the page cache, once with them dropped before
// every run (each side then reads them from the disk); --json beside each.
// And the cost of the log: `print` of the same job with --log against the
// same print without it, into an output file.
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/figure.h"
#include "bench/support/installed_program.h"
#include "bench/support/run_process.h"
#include "commands/emulation_mode.h"

namespace fs = std::filesystem;

namespace {

constexpr int MEGABYTES = 100;
constexpr double KEPT = 2.0;  // explain at most this many times as long as cat

// Made once and flushed to disk before the first run; empty when it
// could not be made.
const std::string& job() {
    static const std::string path = [] {
        const std::string p = bench_folder("explain") + "/job.prn";
        const std::string document = fs::path(own_folder()).parent_path().string() + "/demo/gto.prn";
        std::vector<std::string> argv = {own_folder() + "/bench_driver", "mixed-job", p, std::to_string(MEGABYTES),
                                         document};
        if (!largest_urw_font().empty()) argv.push_back(largest_urw_font());
        if (run_timed(argv).seconds < 0) return std::string();
        int fd = open(p.c_str(), O_RDONLY);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
        return p;
    }();
    return path;
}

// The job's pages leave the page cache: the next read of it goes to the disk.
void drop_pages() {
    int fd = open(job().c_str(), O_RDONLY);
    if (fd < 0) return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

enum class cache { warm, dropped };

sample explain(cache c, bool json) {
    if (c == cache::dropped) drop_pages();
    std::vector<std::string> argv = {installed_program(), "explain"};
    if (json) argv.push_back("--json");
    argv.push_back(job());
    return process_sample(run_timed(argv));
}

sample cat(cache c) {
    if (c == cache::dropped) drop_pages();
    return process_sample(run_timed({"cat", job()}));
}

std::string output_file() { return bench_folder("explain") + "/out.prn"; }

// `print` of the job into a new output file, with the log or without.
sample print(bool log) {
    static const std::string state = state_bytes(output_file(), MODE_KELM);
    put_state(state);
    fs::remove(output_file());
    std::vector<std::string> argv = {installed_program()};
    if (log) argv.insert(argv.end(), {"--log", bench_folder("explain") + "/sent.log"});
    argv.insert(argv.end(), {"print", job()});
    sample s = process_sample(run_timed(argv));
    if (s.value >= 0 && fs::file_size(output_file()) != fs::file_size(job()))
        s = {-1, 0, "the output file is not the job"};
    return s;
}

std::string missing() {
    if (installed_program().empty()) return "the program could not be installed";
    return job().empty() ? "the job could not be made" : "";
}

[[maybe_unused]] const bool added =
    add_figure({
        .name = "explain 100 MB of mixed rows",
        .program = {"printwarden explain", [] { return explain(cache::warm, false); }},
        .peer = {"cat", [] { return cat(cache::warm); }},
        .also = {{"printwarden explain --json", [] { return explain(cache::warm, true); }}},
        .missing = missing,
        .goal = KEPT,
    }) &&
    add_figure({
        .name = "explain 100 MB of mixed rows, pages dropped",
        .program = {"printwarden explain", [] { return explain(cache::dropped, false); }},
        .peer = {"cat", [] { return cat(cache::dropped); }},
        .also = {{"printwarden explain --json", [] { return explain(cache::dropped, true); }}},
        .missing = missing,
        .goal = KEPT,
    }) &&
    add_figure({
        .name = "explain's summary in --log: print 100 MB of mixed rows",
        .program = {"printwarden --log print", [] { return print(true); }},
        .peer = {"printwarden print", [] { return print(false); }},
        .missing = missing,
        .goal = 1.1,
    });

}  // namespace
