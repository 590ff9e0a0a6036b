#include "app/font_paths_block.h"

#include <cstring>

#include "app/state_file.h"
#include "fonts/font_list.h"
#include "platform/byte_order.h"
#include "platform/files.h"

namespace {

// The characters a stored folder may hold, as in its field.
bool path_characters(const std::string& path) {
    for (unsigned char c : path)
        if (c < 0x21 || c > 0xD8) return false;
    return true;
}

}  // namespace

std::string font_paths_block() {
    bool any = false;
    for (int f : SAVED_PATH_FAMILIES) any = any || !long_font_path(f).empty();
    if (!any) return {};
    std::string s = FONT_PATHS_TAG;
    for (int f : SAVED_PATH_FAMILIES) {
        const std::string& path = long_font_path(f);
        append_le16(s, static_cast<uint16_t>(path.size()));
        s += path;
    }
    return s;
}

void load_font_paths_block(int handle, int64_t at) {
    if (at < 0 || file_seek(handle, at) != at) return;
    char tag[2];
    if (file_read(handle, tag, 2) != 2 || std::memcmp(tag, FONT_PATHS_TAG, 2) != 0) return;
    std::string paths[std::size(SAVED_PATH_FAMILIES)];
    for (std::string& path : paths) {
        uint8_t word[2];
        if (file_read(handle, word, 2) != 2) return;
        const uint16_t n = read_le16(word);
        if (n == 0) continue;
        if (n < FONT_PATH_FIELD || n > FONT_PATH_MAX) return;
        path.assign(n, '\0');
        if (file_read(handle, path.data(), n) != static_cast<long>(n) || !path_characters(path)) return;
    }
    for (size_t i = 0; i < std::size(paths); ++i)
        if (!paths[i].empty() && font_path_known(SAVED_PATH_FAMILIES[i])) set_long_font_path(SAVED_PATH_FAMILIES[i], paths[i]);
}
