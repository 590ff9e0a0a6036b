#include "platform/dir_search.h"

#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

dir_search::~dir_search() { dir_find_close(*this); }

static bool match_from(const char* p, const char* n) {
    for (;;) {
        if (*p == '\0') return *n == '\0';
        if (*p == '*') {
            while (*p == '*') ++p;
            if (*p == '\0') return true;
            for (; *n; ++n)
                if (match_from(p, n)) return true;
            return match_from(p, n);
        }
        if (*n == '\0') return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*n)))
            return false;
        ++p;
        ++n;
    }
}

bool wildcard_match(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*") return true;
    return match_from(pattern.c_str(), name.c_str());
}

bool dir_find_first(const std::string& path_pattern, dir_search& search, std::string& name) {
    dir_find_close(search);
    size_t cut = path_pattern.find_last_of("/\\");
    if (cut == std::string::npos) {
        search.dir = ".";
        search.pattern = path_pattern;
    } else {
        search.dir = path_pattern.substr(0, cut);
        if (search.dir.empty()) search.dir = "/";
        search.pattern = path_pattern.substr(cut + 1);
    }
    search.handle = opendir(search.dir.c_str());
    if (!search.handle) return false;
    return dir_find_next(search, name);
}

bool dir_find_next(dir_search& search, std::string& name) {
    if (!search.handle) return false;
    while (struct dirent* e = readdir(static_cast<DIR*>(search.handle))) {
        if (e->d_name[0] == '.') continue;
        if (!wildcard_match(search.pattern, e->d_name)) continue;
        // The entry's type, where the file system gives it, spares a stat;
        // links and unknown types are looked at.
        if (e->d_type != DT_REG) {
            if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) continue;
            std::string full = search.dir + "/" + e->d_name;
            struct stat st;
            if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        }
        name = e->d_name;
        return true;
    }
    dir_find_close(search);
    return false;
}

void dir_find_close(dir_search& search) {
    if (search.handle) closedir(static_cast<DIR*>(search.handle));
    search.handle = nullptr;
}
