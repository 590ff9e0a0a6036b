// `printwarden explain` as the user runs it, the installed program against
// cat reading the same file, both writing to /dev/null: a 100 MB job of
// what the menus send, round after round (bench_driver mixed-job).
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/figure.h"
#include "bench/support/installed_program.h"
#include "bench/support/run_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int MEGABYTES = 100;

// Made once and flushed to disk before the first run; empty when it
// could not be made.
const std::string& job() {
    static const std::string path = [] {
        const std::string p = bench_folder("explain") + "/job.prn";
        const std::string document = fs::path(own_folder()).parent_path().string() + "/demo/gto.prn";
        std::vector<std::string> argv = {own_folder() + "/bench_driver", "mixed-job", p, std::to_string(MEGABYTES), document};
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

std::string missing() {
    if (installed_program().empty()) return "the program could not be installed";
    return job().empty() ? "the job could not be made" : "";
}

[[maybe_unused]] const bool added = add_figure({
    .name = "explain 100 MB of mixed rows",
    .program = {"printwarden explain", [] { return process_sample(run_timed({installed_program(), "explain", job()})); }},
    .peer = {"cat", [] { return process_sample(run_timed({"cat", job()})); }},
    .missing = missing,
});

}  // namespace
