// Directory search with a DOS wildcard pattern: ordinary files only (no
// directories, no hidden dot files), names matched without regard to case,
// in directory order.
#pragma once
#include <string>

struct dir_search {
    void* handle = nullptr;  // the open directory
    std::string dir;
    std::string pattern;
    dir_search() = default;
    dir_search(const dir_search&) = delete;
    dir_search& operator=(const dir_search&) = delete;
    ~dir_search();
};

// `path_pattern` is a directory and a pattern joined by '/' or '\\', such
// as "fonts/*.dlf"; a pattern alone searches the current directory.
// Returns true and the first matching name, or false when none matches.
bool dir_find_first(const std::string& path_pattern, dir_search& search, std::string& name);
bool dir_find_next(dir_search& search, std::string& name);
void dir_find_close(dir_search& search);

// True when `name` matches the pattern (case ignored; "*.*" matches all).
bool wildcard_match(const std::string& pattern, const std::string& name);
