// Bytes of a regular file moved to another handle by the system itself,
// without a pass through the program's memory.
#pragma once
#include <cstddef>
#include <cstdint>

// The system offers no such move between the two handles; nothing moved.
constexpr long COPY_REFUSED = -2;

// A first move of a file from its start that is at least this long is of
// a file sent in blocks: the room of the whole file is reserved first.
// Below it the reservation costs more than the blocks it spares.
constexpr size_t RESERVE_FROM = 1 << 20;

// How bytes reach one output handle; learnt at its first move and kept.
struct copy_route {
    int how = 0;
    int append_flags = -1;       // a file opened for appending: its flags; else -1
    bool append_lifted = false;  // its flag is off for the moves
    bool reserved = false;       // room was reserved past the file's end
};

// Moves at most `count` bytes of the regular file `in` from `offset` to
// `out` at its position (a file opened for appending: at its end). Bytes
// moved, 0 when `in` ends at `offset`, -1 with errno on an error (EAGAIN:
// `out` takes nothing for now), or COPY_REFUSED.
//
// `in` is a file with blocks of its own (file_facts::own_blocks): one of
// /sys, whose size is not what it holds, is better read.
long copy_from_file(copy_route& route, int out, int in, int64_t offset, size_t count);

// A file opened for appending takes no move while it is so: the flag is
// taken off at the first move and stays off between moves, each at the
// file's end. A plain write into `out` puts it back first.
void put_back_append(copy_route& route, int out);

// Gives back what was reserved past the end of `out` and not filled (a
// send stopped or cut short); the file's bytes stay as they are.
void release_reserved(copy_route& route, int out);
