// Bytes of a regular file moved to another handle by the system itself,
// without a pass through the program's memory.
#pragma once
#include <cstddef>
#include <cstdint>

// The system offers no such move between the two handles; nothing moved.
constexpr long COPY_REFUSED = -2;

// How bytes reach one output handle; learnt at its first move and kept.
struct copy_route {
    int how = 0;
    bool appending = false;  // a file opened for appending
    bool reserved = false;   // room was reserved past the file's end
};

// Moves at most `count` bytes of the regular file `in` from `offset` to
// `out` at its position (a file opened for appending: at its end). Bytes
// moved, 0 when `in` ends at `offset`, -1 with errno on an error (EAGAIN:
// `out` takes nothing for now), or COPY_REFUSED (also for a file without
// blocks of its own, such as one of /sys, which is better read).
//
// A move into a file from the start of `in` first reserves the room the
// whole of `in` takes, so that the file system allocates its blocks at
// once instead of one page at a time.
long copy_from_file(copy_route& route, int out, int in, int64_t offset, size_t count);

// Gives back what was reserved past the end of `out` and not filled (a
// send stopped or cut short); the file's bytes stay as they are.
void release_reserved(copy_route& route, int out);
