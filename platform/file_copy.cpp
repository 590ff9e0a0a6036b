#include "platform/file_copy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum route_kind { ROUTE_UNKNOWN, ROUTE_RANGE, ROUTE_SENDFILE, ROUTE_NONE };

// The errors by which a kernel says it cannot move bytes between these two
// handles, not that the move went wrong.
bool refused(int err) {
    return err == EINVAL || err == EXDEV || err == ENOSYS || err == EOPNOTSUPP || err == EBADF || err == ESPIPE;
}

// A file opened for appending takes neither call: it is written at its
// end without the flag, which goes back at the next plain write, so that
// many small files cost one change of it.
void to_end(copy_route& route, int out) {
    if (route.append_flags < 0) return;
    if (!route.append_lifted) route.append_lifted = ::fcntl(out, F_SETFL, route.append_flags & ~O_APPEND) == 0;
    ::lseek(out, 0, SEEK_END);
}

// Room for the `length` bytes a send is about to write at the file's
// position; the file's size stays. Where the file system cannot, the
// blocks come as they are written.
void reserve(copy_route& route, int out, int64_t length) {
    const off_t at = ::lseek(out, 0, SEEK_CUR);
    if (length <= 0 || at < 0) return;
    if (::fallocate(out, FALLOC_FL_KEEP_SIZE, at, static_cast<off_t>(length)) == 0) route.reserved = true;
}

// A file of more than one block, moved into a file from its start.
void reserve_for(copy_route& route, int out, int in, int64_t offset, size_t count) {
    if (route.how != ROUTE_RANGE || offset != 0 || count < RESERVE_FROM) return;
    struct stat from;
    if (::fstat(in, &from) == 0 && from.st_size > static_cast<off_t>(count)) reserve(route, out, from.st_size);
}

ssize_t move(int how, int out, int in, int64_t offset, size_t count) {
    off_t from = static_cast<off_t>(offset);
    if (how == ROUTE_RANGE) return ::copy_file_range(in, &from, out, nullptr, count, 0);
    return ::sendfile(out, in, &from, count);
}

// What `out` is, looked at once: the first way to try, and the flags of a
// file opened for appending.
void learn(copy_route& route, int out) {
    struct stat st;
    const bool file = ::fstat(out, &st) == 0 && S_ISREG(st.st_mode);
    route.how = file ? ROUTE_RANGE : ROUTE_SENDFILE;
    const int flags = file ? ::fcntl(out, F_GETFL) : -1;
    route.append_flags = flags >= 0 && (flags & O_APPEND) ? flags : -1;
}

}  // namespace

long copy_from_file(copy_route& route, int out, int in, int64_t offset, size_t count) {
    if (route.how == ROUTE_UNKNOWN) learn(route, out);
    if (route.how == ROUTE_NONE) return COPY_REFUSED;
    to_end(route, out);
    reserve_for(route, out, in, offset, count);
    while (route.how != ROUTE_NONE) {
        ssize_t n = move(route.how, out, in, offset, count);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (!refused(errno)) return -1;
        // Another file system, an old kernel: the next way, else none.
        route.how = route.how == ROUTE_RANGE ? ROUTE_SENDFILE : ROUTE_NONE;
    }
    return COPY_REFUSED;
}

void put_back_append(copy_route& route, int out) {
    if (!route.append_lifted) return;
    route.append_lifted = false;
    ::fcntl(out, F_SETFL, route.append_flags);
}

void release_reserved(copy_route& route, int out) {
    if (!route.reserved) return;
    route.reserved = false;
    // Cut at its own size, a file drops the blocks past its end.
    struct stat st;
    if (::fstat(out, &st) == 0)
        while (::ftruncate(out, st.st_size) != 0 && errno == EINTR) {
        }
}
