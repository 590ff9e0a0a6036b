// The Type 1 download of the largest URW base 35 font to an output file,
// against t1ascii (Debian's t1utils) converting the same font.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/port_choice.h"
#include "app/startup.h"
#include "fonts/type1_download.h"
#include "platform/headless.h"
#include "printer/port.h"

namespace fs = std::filesystem;

namespace {

struct quiet_io : headless_io {};

// The largest .pfb of the folder that holds the URW fonts, or empty.
const fs::path& largest_font() {
    static const fs::path font = [] {
        fs::path best;
        std::uintmax_t best_size = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().filename() != "NimbusSans-Regular.pfb") continue;
            for (const auto& e : fs::directory_iterator(it->path().parent_path(), ec))
                if (e.path().extension() == ".pfb" && e.file_size(ec) > best_size) {
                    best_size = e.file_size(ec);
                    best = e.path();
                }
            break;
        }
        return best;
    }();
    return font;
}

const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("pw-bench-type1-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void BM_type1_download(benchmark::State& state) {
    const fs::path& font = largest_font();
    if (font.empty()) {
        state.SkipWithError("fonts-urw-base35 is not installed");
        return;
    }
    static quiet_io io;
    set_platform(&io);
    for (auto _ : state) {
        reset_all_state();
        port.port_index = PORT_FILE;
        port.port_name = (folder() / "type1.out").string();
        fs::remove(port.port_name);
        open_printer_port(1);
        if (download_type1_file(font.string()) != 0) state.SkipWithError("download failed");
        reset_port_state();
    }
    state.SetLabel(font.filename().string());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(font)));
}
BENCHMARK(BM_type1_download)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_t1ascii(benchmark::State& state) {
    const fs::path& font = largest_font();
    if (font.empty()) {
        state.SkipWithError("fonts-urw-base35 is not installed");
        return;
    }
    if (std::system("command -v t1ascii >/dev/null 2>&1") != 0) {
        state.SkipWithError("t1ascii (t1utils) is not installed");
        return;
    }
    std::string cmd = "t1ascii '" + font.string() + "' '" + (folder() / "t1ascii.out").string() + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("t1ascii failed");
    state.SetLabel(font.filename().string());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(font)));
}
BENCHMARK(BM_t1ascii)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
