#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/port_reason.h"

file_lock::file_lock(const std::string& path) {
    constexpr int RETRY_MS = 10;
    int handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle < 0) {
        why = system_reason(errno);
        return;
    }
    const uint64_t start = clock_now_ms();
    for (;;) {
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0) {
            fd = handle;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            why = system_reason(errno);
            break;
        }
        if (clock_now_ms() - start >= FILE_LOCK_WAIT_MS) {
            why = "another instance held it for " + std::to_string(FILE_LOCK_WAIT_MS / 1000) + " seconds";
            break;
        }
        ::poll(nullptr, 0, RETRY_MS);
    }
    ::close(handle);
}

file_lock::~file_lock() {
    if (fd >= 0) ::close(fd);  // and the lock with it
}
