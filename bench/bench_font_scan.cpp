// Scanning a font directory of 896 files (the most a list holds) for each
// kind of font: the directory search, one header read per file and the list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/startup.h"
#include "fonts/font_list.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "tests/fonts/font_files.h"
#include "ui/window_table.h"

namespace fs = std::filesystem;

namespace {

struct quiet_io : headless_io {};

// A folder of 896 fonts of the family, made once.
std::string folder(int family) {
    fs::path d = fs::temp_directory_path() /
                 ("pw-bench-fonts-" + std::to_string(getpid()) + "-" + std::to_string(family));
    if (fs::exists(d)) return d.string();
    fs::create_directories(d);
    for (int i = 0; i < MAX_FONT_ENTRIES; ++i) {
        std::string n = std::to_string(i);
        std::string bytes;
        if (family == FAMILY_KELM) bytes = font_files::kelm_font({.count = 34, .name = "Kelm Font " + n});
        else if (family == FAMILY_PCL) bytes = font_files::pcl_font({.name = "Pcl " + n});
        else bytes = font_files::type1_font("Type One Font " + n, 440);
        std::ofstream(d / ("font" + n + (family == FAMILY_KELM ? ".dlf" : ".fnt")), std::ios::binary) << bytes;
    }
    return d.string();
}

void BM_scan_font_directory(benchmark::State& state) {
    static quiet_io io;
    set_platform(&io);
    const int family = static_cast<int>(state.range(0));
    const std::string dir = folder(family);
    reset_all_state();
    set_font_path(family, dir.c_str());
    const int window = font_list_window(family);
    for (auto _ : state) {
        if (scan_font_directory(window) != 0 || font_count(family) != MAX_FONT_ENTRIES)
            state.SkipWithError("scan failed");
    }
    state.SetItemsProcessed(state.iterations() * MAX_FONT_ENTRIES);
}
BENCHMARK(BM_scan_font_directory)
    ->ArgName("family")
    ->Arg(FAMILY_KELM)
    ->Arg(FAMILY_TYPE1)
    ->Arg(FAMILY_PCL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Removes the folders when the program ends.
struct cleanup {
    ~cleanup() {
        std::error_code ec;
        for (int f : {FAMILY_KELM, FAMILY_TYPE1, FAMILY_PCL})
            fs::remove_all(fs::temp_directory_path() /
                               ("pw-bench-fonts-" + std::to_string(getpid()) + "-" + std::to_string(f)),
                           ec);
    }
} remove_folders;

}  // namespace
