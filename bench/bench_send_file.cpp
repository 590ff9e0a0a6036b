// Sending a 100 MB file to an output file, process against process: the
// program's send against cat and dd with 64 KiB blocks. Every side writes a
// new output file, removed before each run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/run_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int MEGABYTES = 100;

const std::string& input_file() {
    static const std::string path = [] {
        std::string p = bench_folder("send") + "/in.bin";
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
        std::ofstream out(p, std::ios::binary);
        for (int i = 0; i < MEGABYTES; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out.close();
        // On the disk before the first side runs, which would otherwise
        // share the machine with its write-back.
        int fd = open(p.c_str(), O_RDONLY);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
        return p;
    }();
    return path;
}

// argv gets "OUT" replaced by the output file; `to_stdout` sends the
// process's standard output there instead.
void run_side(benchmark::State& state, std::vector<std::string> argv, bool to_stdout) {
    const std::string out = bench_folder("send") + "/out.bin";
    for (std::string& a : argv) {
        if (a == "IN") a = input_file();
        if (a == "OUT") a = out;
        if (a == "of=OUT") a = "of=" + out;
        if (a == "if=IN") a = "if=" + input_file();
    }
    // One untimed copy first: each side starts with the input in the cache
    // and the file system used to its output.
    fs::remove(out);
    run_timed(argv, to_stdout ? out : "");
    for (auto _ : state) {
        fs::remove(out);
        double s = run_timed(argv, to_stdout ? out : "");
        if (s < 0 || fs::file_size(out) != static_cast<uintmax_t>(MEGABYTES) << 20) {
            state.SkipWithError("the copy failed");
            break;
        }
        state.SetIterationTime(s);
    }
    fs::remove(out);
    state.SetBytesProcessed(state.iterations() * (static_cast<int64_t>(MEGABYTES) << 20));
}

void send_program(benchmark::State& state) { run_side(state, {own_folder() + "/bench_driver", "send", "IN", "OUT"}, false); }
void send_cat(benchmark::State& state) { run_side(state, {"cat", "IN"}, true); }
void send_dd(benchmark::State& state) { run_side(state, {"dd", "if=IN", "of=OUT", "bs=64k", "status=none"}, false); }

}  // namespace

BENCHMARK(send_program)->Name("send 100 MB to a file/program")->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(send_cat)->Name("send 100 MB to a file/cat")->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(send_dd)->Name("send 100 MB to a file/dd bs=64k")->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
