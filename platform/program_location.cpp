#include "platform/program_location.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

std::string program_file_path(const char* fallback) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    if (n > 0 && static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    return fallback ? fallback : "";
}

bool file_exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool file_is_users_own(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

namespace {
constexpr char SHARED_DATA_DIR[] = "../share/printwarden/";
}  // namespace

std::string find_data_file(const std::string& dir, const std::string& name) {
    const std::string own = dir + name;
    if (file_exists(own)) return own;
    const std::string shared = dir + SHARED_DATA_DIR + name;
    return file_exists(shared) ? shared : own;
}

bool installed_layout(const std::string& dir) {
    struct stat st;
    return ::stat((dir + SHARED_DATA_DIR).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// $VAR when it is set to an absolute folder name; relative values do not
// count.
const char* xdg_value(const char* var) {
    const char* v = std::getenv(var);
    return v && v[0] == '/' ? v : nullptr;
}

// $VAR, or HOME + fallback.
std::string xdg_dir(const char* var, const char* fallback) {
    const char* v = xdg_value(var);
    std::string base;
    if (v) {
        base = v;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return "";
        base = home;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        if (base == "/") base.clear();
        base += fallback;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/printwarden/";
}

}  // namespace

std::string user_config_dir() { return xdg_dir("XDG_CONFIG_HOME", "/.config"); }
std::string user_state_dir() { return xdg_dir("XDG_STATE_HOME", "/.local/state"); }

std::string ready_state_dir() {
    const std::string dir = user_state_dir();
    if (dir.empty()) return "";
    if (!xdg_value("XDG_STATE_HOME") && !folder_writable(std::getenv("HOME"))) return "";
    return make_folders(dir) && folder_writable(dir) ? dir : "";
}

bool folder_writable(const std::string& dir) {
    const std::string d = dir.empty() ? "." : dir;
    struct stat st;
    return ::stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(d.c_str(), W_OK | X_OK) == 0;
}

bool make_folders(const std::string& dir) {
    for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
        const std::string part = dir.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string absolute_file_name(const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return name;
    std::string cwd = buf;
    if (cwd.back() != '/') cwd += '/';
    return cwd + name;
}

std::string canonical_file_name(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::weakly_canonical(absolute_file_name(name), ec);
    if (ec) return std::filesystem::path(absolute_file_name(name)).lexically_normal().string();
    return whole.string();
}

std::string find_user_or_data_file(const std::string& dir, const std::string& name) {
    const std::string config = user_config_dir();
    if (!config.empty() && file_exists(config + name)) return config + name;
    return find_data_file(dir, name);
}
