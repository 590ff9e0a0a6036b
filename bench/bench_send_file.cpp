// Sending a 100 MB file to an output file, against cat of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/port_choice.h"
#include "app/startup.h"
#include "commands/send_file.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "printer/port.h"

namespace fs = std::filesystem;

namespace {

struct quiet_io : headless_io {};

const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("pw-bench-" + std::to_string(getpid()));
        fs::create_directories(d);
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
        std::ofstream out(d / "in.bin", std::ios::binary);
        for (int i = 0; i < 100; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
        return d;
    }();
    return dir;
}

void BM_send_file(benchmark::State& state) {
    static quiet_io io;
    set_platform(&io);
    const fs::path& d = folder();
    for (auto _ : state) {
        reset_all_state();
        port.port_index = 12;
        port.port_name = (d / "out.prn").string();
        open_printer_port(1);
        if (send_file((d / "in.bin").string(), SEND_ORDINARY) != 0) state.SkipWithError("send failed");
        reset_port_state();
    }
    state.SetBytesProcessed(state.iterations() * 100ll * (1 << 20));
}
BENCHMARK(BM_send_file)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_cat(benchmark::State& state) {
    const fs::path& d = folder();
    std::string cmd = "cat '" + (d / "in.bin").string() + "' > '" + (d / "cat.out").string() + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("cat failed");
    state.SetBytesProcessed(state.iterations() * 100ll * (1 << 20));
}
BENCHMARK(BM_cat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
