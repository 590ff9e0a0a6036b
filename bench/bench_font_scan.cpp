// Scanning a folder of 896 fonts (the most a list holds), warm cache, in
// the process: the program's scan against a minimal loop that opens each
// file of the folder, reads its first 300 bytes and closes it. The times
// are per scan.
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/startup.h"
#include "bench/support/bench_folder.h"
#include "bench/support/figure.h"
#include "fonts/font_list.h"
#include "fonts/font_scan.h"
#include "platform/headless.h"
#include "tests/fonts/font_files.h"

namespace fs = std::filesystem;

namespace {

// A folder of 896 generated fonts of the family, made once.
std::string folder(font_family family) {
    std::string d = bench_folder("scan-" + std::to_string(static_cast<int>(family)));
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

// A run: SCANS scans one after another, each a sample's share.
constexpr int SCANS = 20;

template <typename F>
sample timed_scans(F scan) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < SCANS; ++i)
        if (!scan()) return {-1, 0, "the scan failed"};
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / SCANS, 0, ""};
}

sample scan_program(font_family family) {
    static headless_io io;
    set_platform(&io);
    const std::string dir = folder(family);
    reset_all_state();
    set_font_path(family, dir.c_str());
    const window_id window = font_list_window(family);
    return timed_scans([&] { return scan_font_directory(window) == 0 && font_count(family) == MAX_FONT_ENTRIES; });
}

sample scan_peer(font_family family) {
    const std::string dir = folder(family);
    char buf[300];
    return timed_scans([&] {
        int files = 0;
        DIR* d = opendir(dir.c_str());
        if (!d) return false;
        while (struct dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            int fd = open((dir + "/" + e->d_name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            if (read(fd, buf, sizeof buf) > 0) ++files;
            close(fd);
        }
        closedir(d);
        return files == MAX_FONT_ENTRIES;
    });
}

bool add_scan(const char* name, font_family family) {
    return add_figure({
        .name = name,
        .program = {"program", [family] { return scan_program(family); }},
        .peer = {"open-read-close", [family] { return scan_peer(family); }},
    });
}

[[maybe_unused]] const bool added = add_scan("scan 896 KELM fonts", FAMILY_KELM) &&
                                    add_scan("scan 896 Type 1 fonts", FAMILY_TYPE1) &&
                                    add_scan("scan 896 PCL fonts", FAMILY_PCL);

}  // namespace
