/*
 * Keeps the benchmarks' scratch folders under one root that lives as long as the process, and
 * fills them with Type 1 fonts found on the system. Both font lookups work once and keep their
 * answer, an empty one included.
 */
#include "bench/support/bench_folder.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

#include "fonts/font_list.h"

namespace fs = std::filesystem;

namespace {

const char* const URW_FOLDERS[] = {"/usr/share/fonts/X11/Type1", "/usr/share/fonts/type1/urw-base35"};

// The process id in the name keeps benchmark programs running side by side apart.
struct scratch {
    fs::path root = fs::temp_directory_path() / ("pw-bench-" + std::to_string(getpid()));
    ~scratch() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which in a destructor would end
        // the program.
        fs::remove_all(root, ec);
    }
};

scratch& root() {
    // Made on first use and destroyed at normal exit, which is when the folders go.
    static scratch s;
    return s;
}

std::vector<fs::path> urw_fonts() {
    std::vector<fs::path> fonts;
    std::error_code ec;
    for (const char* dir : URW_FOLDERS) {
        // A folder that cannot be opened sets ec and gives an empty range, so the search moves on
        // to the next.
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".pfb" && e.is_regular_file(ec)) fonts.push_back(e.path());
        if (!fonts.empty()) break;
    }
    return fonts;
}

}  // namespace

std::string bench_folder(const std::string& name) {
    fs::path d = root().root / name;
    fs::create_directories(d);
    return d.string();
}

const std::string& largest_urw_font() {
    static const std::string font = [] {
        fs::path best;
        std::uintmax_t best_size = 0;
        for (const fs::path& p : urw_fonts())
            if (fs::file_size(p) > best_size) {
                best_size = fs::file_size(p);
                best = p;
            }
        return best.string();
    }();
    return font;
}

const std::string& type1_font_folder() {
    static const std::string folder = []() -> std::string {
        std::vector<fs::path> fonts = urw_fonts();
        if (fonts.empty()) return "";
        std::string d = bench_folder("type1");
        for (int i = 0; i < MAX_FONT_ENTRIES; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%03d.pfb", i);
            // The fonts repeat in turn: with 35 of them, f036.pfb is a copy of fonts[1].
            fs::copy_file(fonts[static_cast<size_t>(i) % fonts.size()], fs::path(d) / name,
                          fs::copy_options::overwrite_existing);
        }
        return d;
    }();
    return folder;
}

bool have_program(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "";
    size_t start = 0;
    // For "/bin:/usr/bin", start goes 0, 5, 14 and stops past the length of 13. The <= also admits
    // an empty last entry, which leaves the bare name, looked up in the current folder.
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        fs::path candidate = fs::path(p.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
