// An advisory lock (flock) on a lock file: the instances of the program
// that read, change and write the same file take turns.
#pragma once
#include <string>

// Milliseconds (on the platform's clock) a lock held elsewhere is waited for.
constexpr int FILE_LOCK_WAIT_MS = 10000;

struct file_lock {
    // Creates the lock file when missing (never through a link) and waits
    // for the lock.
    explicit file_lock(const std::string& path);
    ~file_lock();
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;
    // False when it could not be had in time (or the file system has none).
    bool held() const { return fd >= 0; }
    // Why not, in words.
    const std::string& reason() const { return why; }

private:
    int fd = -1;
    std::string why;
};
