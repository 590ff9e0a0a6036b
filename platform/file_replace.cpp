#include "platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int TEMP_NAME_TRIES = 100;
constexpr int SUFFIX_LENGTH = 6;

std::function<std::string()> suffix_source;
const char SUFFIX_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string random_suffix() {
    static std::mt19937_64 gen{std::random_device{}()};
    std::string s(SUFFIX_LENGTH, 'x');
    for (char& c : s) c = SUFFIX_LETTERS[gen() % (sizeof SUFFIX_LETTERS - 1)];
    return s;
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void sync_folder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The folder part of `path` with its slash ("" for none) and the name.
void split_path(const std::string& path, std::string& dir, std::string& name) {
    const size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string temp_file_name(const std::string& path, const std::string& suffix) {
    std::string dir, name;
    split_path(path, dir, name);
    return dir + "." + name + TEMP_MARKER + suffix;
}

void set_temp_suffix_source(std::function<std::string()> source) { suffix_source = std::move(source); }

bool replace_file(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    std::string dir, name;
    split_path(path, dir, name);
    std::string temp;
    int fd = -1;
    for (int i = 0; i < TEMP_NAME_TRIES && fd < 0; ++i) {
        temp = temp_file_name(path, suffix_source ? suffix_source() : random_suffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is in place; the folder flush makes its name last.
    sync_folder(dir.empty() ? "." : dir);
    return true;
}

bool move_users_own_file(const std::string& from, const std::string& to, bool& removed) {
    removed = false;
    int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    std::string bytes;
    char buf[65536];
    for (ssize_t n; ok && (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok || !replace_file(to, bytes)) return false;
    removed = ::unlink(from.c_str()) == 0;
    return true;
}

void remove_stale_temp_files(const std::string& path, bool no_writer) {
    std::string dir, name;
    split_path(path, dir, name);
    const std::string prefix = "." + name + TEMP_MARKER;
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder) return;
    const int dir_fd = ::dirfd(folder);
    const time_t now = std::time(nullptr);
    while (const struct dirent* e = ::readdir(folder)) {
        const std::string found = e->d_name;
        if (found.size() != prefix.size() + SUFFIX_LENGTH || found.compare(0, prefix.size(), prefix) != 0) continue;
        if (found.find_first_not_of(SUFFIX_LETTERS, prefix.size()) != std::string::npos) continue;
        struct stat st;
        if (::fstatat(dir_fd, found.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A file of a save has one name; another name of it is someone's link.
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) continue;
        if (!no_writer && now - st.st_mtime <= STALE_TEMP_SECONDS) continue;
        // The name itself goes; a link put in its place meanwhile is never followed.
        ::unlinkat(dir_fd, found.c_str(), 0);
    }
    ::closedir(folder);
}

bool remove_users_own_file(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if (::unlink(path.c_str()) != 0) return errno == ENOENT;
    const size_t slash = path.rfind('/');
    sync_folder(slash == std::string::npos ? "." : path.substr(0, slash + 1));
    return true;
}
