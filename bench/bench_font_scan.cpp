// Scanning a folder of 896 fonts (the most a list holds), warm cache, in
// the process: the program's scan against a minimal loop that opens each
// file of the folder, reads its first 300 bytes and closes it.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/startup.h"
#include "bench/support/bench_folder.h"
#include "fonts/font_list.h"
#include "fonts/font_scan.h"
#include "platform/headless.h"
#include "tests/fonts/font_files.h"

namespace fs = std::filesystem;

namespace {

// A folder of 896 generated fonts of the family, made once.
std::string folder(int family) {
    std::string d = bench_folder("scan-" + std::to_string(family));
    if (fs::exists(fs::path(d) / "font0.fnt") || fs::exists(fs::path(d) / "font0.dlf")) return d;
    for (int i = 0; i < MAX_FONT_ENTRIES; ++i) {
        std::string n = std::to_string(i);
        std::string bytes;
        if (family == FAMILY_KELM) bytes = font_files::kelm_font({.count = 34, .name = "Kelm Font " + n});
        else if (family == FAMILY_PCL) bytes = font_files::pcl_font({.name = "Pcl " + n});
        else bytes = font_files::type1_font("Type One Font " + n, 440);
        std::ofstream(fs::path(d) / ("font" + n + (family == FAMILY_KELM ? ".dlf" : ".fnt")), std::ios::binary)
            << bytes;
    }
    return d;
}

void scan_program(benchmark::State& state) {
    static headless_io io;
    set_platform(&io);
    const int family = static_cast<int>(state.range(0));
    const std::string dir = folder(family);
    reset_all_state();
    set_font_path(family, dir.c_str());
    const window_id window = font_list_window(family);
    for (auto _ : state) {
        if (scan_font_directory(window) != 0 || font_count(family) != MAX_FONT_ENTRIES) {
            state.SkipWithError("scan failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * MAX_FONT_ENTRIES);
}

void scan_peer(benchmark::State& state) {
    const std::string dir = folder(static_cast<int>(state.range(0)));
    char buf[300];
    for (auto _ : state) {
        int files = 0;
        DIR* d = opendir(dir.c_str());
        while (struct dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            int fd = open((dir + "/" + e->d_name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            if (read(fd, buf, sizeof buf) > 0) ++files;
            close(fd);
        }
        closedir(d);
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations() * MAX_FONT_ENTRIES);
}

}  // namespace

BENCHMARK(scan_program)->Name("scan 896 KELM fonts/program")->Arg(FAMILY_KELM)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scan_peer)->Name("scan 896 KELM fonts/open-read-close")->Arg(FAMILY_KELM)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scan_program)->Name("scan 896 Type 1 fonts/program")->Arg(FAMILY_TYPE1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scan_peer)->Name("scan 896 Type 1 fonts/open-read-close")->Arg(FAMILY_TYPE1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scan_program)->Name("scan 896 PCL fonts/program")->Arg(FAMILY_PCL)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scan_peer)->Name("scan 896 PCL fonts/open-read-close")->Arg(FAMILY_PCL)->UseRealTime()->Unit(benchmark::kMillisecond);
