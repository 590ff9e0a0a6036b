// Explaining a 100 MB job of mixed rows, process against process: the
// program's `printwarden explain JOB` against `cat JOB`, both writing to
// /dev/null. The job is what the menus send, round after round (see
// bench_driver mixed-job).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/run_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int MEGABYTES = 100;

std::string program() { return fs::path(own_folder()).parent_path().string() + "/printwarden"; }

const std::string& job() {
    static const std::string path = [] {
        const std::string dir = bench_folder("explain");
        const std::string p = dir + "/job.prn";
        const std::string document = fs::path(own_folder()).parent_path().string() + "/demo/gto.prn";
        std::vector<std::string> argv = {own_folder() + "/bench_driver", "mixed-job", p, std::to_string(MEGABYTES), document};
        if (!largest_urw_font().empty()) argv.push_back(largest_urw_font());
        if (run_timed(argv) < 0) return std::string();
        // On the disk before the first side runs.
        int fd = open(p.c_str(), O_RDONLY);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
        return p;
    }();
    return path;
}

void run_side(benchmark::State& state, const std::vector<std::string>& head) {
    if (job().empty()) {
        state.SkipWithError("the job could not be made");
        return;
    }
    std::vector<std::string> argv = head;
    argv.push_back(job());
    run_timed(argv);  // untimed: the job in the cache for both sides
    for (auto _ : state) {
        const double s = run_timed(argv);
        if (s < 0) {
            state.SkipWithError("the run failed");
            break;
        }
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(job())));
}

void explain_program(benchmark::State& state) { run_side(state, {program(), "explain"}); }
void explain_cat(benchmark::State& state) { run_side(state, {"cat"}); }

}  // namespace

BENCHMARK(explain_program)->Name("explain 100 MB of mixed rows/program")->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(explain_cat)->Name("explain 100 MB of mixed rows/cat")->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
