#include "state/record_files.h"

#include <algorithm>
#include <cstdio>

#include "commands/program_files.h"
#include "platform/dir_search.h"
#include "platform/files.h"
#include "platform/program_location.h"
#include "printer/port.h"
#include "state/printer_key.h"
#include "state/state_layout.h"
#include "state/state_place.h"

namespace {

// Longest name a file gets; longer keys are cut and end in their hash.
constexpr size_t NAME_ROOM = 200;
constexpr size_t NAME_CUT = 180;
constexpr size_t RECORD_FILE_LIMIT = 16u << 20;

bool plain(char c, bool first) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    return std::string_view("_-+=,:@~").find(c) != std::string_view::npos || (c == '.' && !first);
}

std::string hash_of(const std::string& key) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The folder of the records; none where no state is read.
std::string records_dir() { return state_place.readable ? state_dir() + RECORDS_FOLDER : std::string(); }

}  // namespace

std::string record_file_path(const std::string& key) {
    if (records_dir().empty()) return {};
    std::string name;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (plain(c, i == 0)) {
            name += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            name += escaped;
        }
    }
    if (name.size() > NAME_ROOM) name = name.substr(0, NAME_CUT) + "~" + hash_of(key);
    return records_dir() + name + RECORD_SUFFIX;
}

record_read read_record_file(const std::string& path) {
    record_read r;
    r.record = default_record();
    // Only a plain file of this user's is taken, never one through a link.
    if (path.empty() || !file_is_users_own(path)) return r;
    const int handle = file_open_read(path);
    if (handle < 0) return r;
    r.found = file_read_bounded(handle, r.bytes, RECORD_FILE_LIMIT);
    file_close(handle);
    state_layout layout;
    if (!r.found || !read_state_layout(r.bytes, program_files.dir, layout)) return r;
    r.valid = true;
    r.port = layout.items.user.port;
    r.key = printer_key(r.port.index, r.port.name, false);
    r.record = layout.items.record;
    return r;
}

std::string record_file_bytes(const std::string& key, int index, const record_items& record) {
    state_layout layout;
    layout.items.user = default_user();
    layout.items.user.port = {index == PORT_FILE ? PORT_FILE : PORT_OTHER, key};
    layout.items.record = record;
    return write_state_layout(layout);
}

std::vector<std::string> record_file_paths() {
    std::vector<std::string> paths;
    dir_search search;
    std::string name;
    const std::string dir = records_dir();
    if (dir.empty()) return paths;
    for (bool found = dir_find_first(dir + "*" + RECORD_SUFFIX, search, name); found;
         found = dir_find_next(search, name))
        paths.push_back(dir + name);
    dir_find_close(search);
    std::sort(paths.begin(), paths.end());
    return paths;
}
