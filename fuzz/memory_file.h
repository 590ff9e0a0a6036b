// An in-memory file that holds one fuzz input at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// Replaces the file's bytes by the input and rewinds it: the last input's
// reads moved its position.
inline bool load_memory_file(int fd, const uint8_t* data, size_t size) {
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    if (size && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return false;
    return lseek(fd, 0, SEEK_SET) == 0;
}

// A name that opens the file afresh, from its start.
inline std::string memory_file_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }
