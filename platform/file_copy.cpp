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

// A file opened for appending takes neither call; for the move it is
// written at its end without the flag, which then goes back.
struct append_lifted {
    int fd;
    int flags = -1;
    append_lifted(int out, bool appending) : fd(out) {
        if (!appending) return;
        flags = ::fcntl(out, F_GETFL);
        if (flags < 0 || !(flags & O_APPEND)) return;
        ::fcntl(fd, F_SETFL, flags & ~O_APPEND);
        ::lseek(fd, 0, SEEK_END);
    }
    ~append_lifted() {
        if (flags >= 0 && (flags & O_APPEND)) ::fcntl(fd, F_SETFL, flags);
    }
};

// Room for the `length` bytes a send is about to write at the file's
// position; the file's size stays. Where the file system cannot, the
// blocks come as they are written.
void reserve(copy_route& route, int out, int64_t length) {
    const off_t at = ::lseek(out, 0, SEEK_CUR);
    if (length <= 0 || at < 0) return;
    if (::fallocate(out, FALLOC_FL_KEEP_SIZE, at, static_cast<off_t>(length)) == 0) route.reserved = true;
}

ssize_t move(int how, int out, int in, int64_t offset, size_t count) {
    off_t from = static_cast<off_t>(offset);
    if (how == ROUTE_RANGE) return ::copy_file_range(in, &from, out, nullptr, count, 0);
    return ::sendfile(out, in, &from, count);
}

}  // namespace

long copy_from_file(copy_route& route, int out, int in, int64_t offset, size_t count) {
    // A file whose size is not what it holds (one of /sys says 4096 bytes
    // and holds a few) has no blocks of its own: it is read, so that the
    // shortfall is found before a byte goes.
    struct stat from;
    if (::fstat(in, &from) != 0 || from.st_blocks == 0) return COPY_REFUSED;
    if (route.how == ROUTE_UNKNOWN) {
        struct stat st;
        const bool file = ::fstat(out, &st) == 0 && S_ISREG(st.st_mode);
        route.how = file ? ROUTE_RANGE : ROUTE_SENDFILE;
        route.appending = file && (::fcntl(out, F_GETFL) & O_APPEND);
    }
    append_lifted lifted(out, route.appending);
    if (route.how == ROUTE_RANGE && offset == 0) reserve(route, out, static_cast<int64_t>(from.st_size));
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

void release_reserved(copy_route& route, int out) {
    if (!route.reserved) return;
    route.reserved = false;
    // Cut at its own size, a file drops the blocks past its end.
    struct stat st;
    if (::fstat(out, &st) == 0) while (::ftruncate(out, st.st_size) != 0 && errno == EINTR) {}
}
