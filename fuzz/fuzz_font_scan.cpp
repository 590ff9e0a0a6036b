// A font folder made from the input, scanned as the font windows scan it.
// The first byte picks the family; then each file is a 16-bit little-endian
// length (its top bit gives a name the family's pattern does not take) and
// that many bytes. The list must hold only files of the folder, each line
// terminated within its 72 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fonts/font_list.h"
#include "fonts/font_scan.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int MAX_FILES = 40;

fuzz_platform io;

const fs::path& folder() {
    static const scratch_folder dir("pw-fuzz-scan");
    return dir.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    set_platform(&io);
    // The families with a folder, by value.
    static const std::vector<font_family> families = [] {
        std::vector<font_family> v;
        for (size_t f = 0; f < FONT_FAMILIES; ++f)
            if (family_row(static_cast<font_family>(f)).pattern) v.push_back(static_cast<font_family>(f));
        return v;
    }();
    const font_family family = families[data[0] % families.size()];
    const fs::path& dir = folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);

    std::set<std::string> names;
    size_t at = 1;
    for (int i = 0; i < MAX_FILES && at + 2 <= size; ++i) {
        uint16_t word = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        at += 2;
        size_t len = word & 0x7FFF;
        if (len > size - at) len = size - at;
        std::string name = "f" + std::to_string(i) + ((word & 0x8000) ? ".txt" : ".dlf");
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(len));
        if (family != FAMILY_KELM || !(word & 0x8000)) names.insert(name);
        at += len;
    }

    reset_font_list_state();
    set_font_path(family, dir.c_str());
    if (scan_font_directory(font_list_window(family)) != 0) std::abort();
    const int n = font_count(family);
    if (n > static_cast<int>(names.size())) std::abort();
    for (int i = 0; i < n; ++i) {
        if (!names.count(font_entry_at(family, i).file_name)) std::abort();
        if (strnlen(font_line_at(family, i).text, sizeof font_line_at(family, i).text) > FONT_LINE_LEN) std::abort();
    }
    return 0;
}
