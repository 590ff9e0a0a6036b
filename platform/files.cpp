#include "platform/files.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_copy.h"
#include "platform/platform.h"
#include "platform/port_kinds.h"
#include "platform/serial_line.h"
#include "platform/stop_signals.h"

static int timeout_seconds = 30;
static int slice_ms = 200;

int write_timeout_seconds() { return timeout_seconds; }
void set_write_timeout_seconds(int seconds) { timeout_seconds = seconds; }
int wait_slice_ms() { return slice_ms; }
void set_wait_slice_ms(int ms) { slice_ms = ms > 0 ? ms : 1; }

static bool (*stop_check)() = nullptr;
static volatile sig_atomic_t scopes_in_force = 0;

write_stop_scope::write_stop_scope(bool (*check)()) : previous(stop_check) {
    stop_check = check;
    scopes_in_force = scopes_in_force + 1;
}
write_stop_scope::~write_stop_scope() {
    stop_check = previous;
    scopes_in_force = scopes_in_force - 1;
}

// A stop signal gives every wait up, also one that the user could not stop.
bool write_stop_asked() { return stop_signal() != 0 || (stop_check && stop_check()); }
bool write_stop_in_force() { return scopes_in_force > 0; }

int wait_for_handle(int handle, short events, short& revents, const std::function<bool()>& progress) {
    const uint64_t limit = static_cast<uint64_t>(timeout_seconds > 0 ? timeout_seconds : 0) * 1000;
    uint64_t last_progress = clock_now_ms();
    for (;;) {
        const uint64_t idle = clock_now_ms() - last_progress;
        const uint64_t left = limit > idle ? limit - idle : 0;
        struct pollfd p {
            handle, events, 0
        };
        int r = ::poll(&p, 1, static_cast<int>(left < static_cast<uint64_t>(slice_ms) ? left : slice_ms));
        if (r < 0 && errno == EINTR) r = 0;
        revents = r > 0 ? p.revents : 0;
        if (r != 0) return r > 0 ? 1 : 0;
        if (write_stop_asked()) return -1;
        if (progress && progress()) {
            last_progress = clock_now_ms();
            continue;
        }
        if (clock_now_ms() - last_progress >= limit) return 0;
    }
}

std::string device_path(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!n.empty() && n.back() == ':') n.pop_back();
    const std::string device = pc_port_device(n);
    return device.empty() ? name : device;
}

void file_read_in_order(int handle) { ::posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL); }

bool file_is_terminal(int handle) { return ::isatty(handle) == 1; }

int file_open_read(const std::string& name) {
    file_facts facts;
    return file_open_read(name, facts);
}

int file_open_read(const std::string& name, file_facts& facts) {
    // Non-blocking, so that opening a FIFO without a writer does not hang.
    int fd = ::open(device_path(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return NO_HANDLE;
    struct stat st;
    if (fstat(fd, &st) != 0) st = {};
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return NO_HANDLE;
    }
    const bool regular = S_ISREG(st.st_mode);
    facts = {!regular || st.st_size == 0, S_ISFIFO(st.st_mode), regular && st.st_blocks > 0,
             regular ? static_cast<int64_t>(st.st_size) : 0};
    // An ordinary file reads the same either way; anything else is read
    // waiting for its bytes.
    if (!facts.own_blocks || facts.stream) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int file_open_found(const std::string& path) {
    // Non-blocking, so that a FIFO put in the file's place cannot hang the
    // open or the read; an ordinary file reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    return fd < 0 ? NO_HANDLE : fd;
}

static int finish_write_open(int fd) {
    if (fd < 0) return NO_HANDLE;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return NO_HANDLE;
    }
    // Stays non-blocking: writes wait with poll, bounded by the timeout.
    return fd;
}

int file_open_write(const std::string& name) {
    int fd = finish_write_open(::open(device_path(name).c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    // A regular file is an output file: its bytes stay, new ones go at its end.
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);
    take_serial_line(fd);
    return fd;
}

int file_open_append(const std::string& name) {
    return finish_write_open(
        ::open(device_path(name).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
}

int file_create(const std::string& name) {
    return finish_write_open(
        ::open(device_path(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
}

void file_close(int handle) {
    if (handle < 0) return;
    give_back_serial_line(handle);
    ::close(handle);
}

long file_read(int handle, void* buf, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(handle, static_cast<char*>(buf) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? static_cast<long>(done) : -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

long file_read_some(int handle, void* buf, size_t count) {
    for (;;) {
        const ssize_t n = ::read(handle, buf, count);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

// Writes `count` bytes with `push(done)`, one system call each, waiting
// while the device is full. `refused` is set when push returns
// COPY_REFUSED; the bytes so far are returned.
template <class Push>
static long write_all(int handle, size_t count, Push push, bool* refused = nullptr) {
    if (handle < 0) return 0;
    size_t done = 0;
    while (done < count) {
        long n = push(done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n == COPY_REFUSED || (n == 0 && refused)) {
            // Moved by the system, the source ended early: the caller's
            // own read finds out.
            if (refused) *refused = true;
            break;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            short revents = 0;
            int r = wait_for_handle(handle, POLLOUT, revents);
            if (r > 0 && !(revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
            if (r < 0) errno = ECANCELED;
        }
        break;  // EIO, ENOSPC, EPIPE, timeout: the write ends short
    }
    return static_cast<long>(done);
}

long file_write(int handle, const void* buf, size_t count) {
    return write_all(handle, count, [&](size_t done) {
        return static_cast<long>(::write(handle, static_cast<const char*>(buf) + done, count - done));
    });
}

long file_write_from(int handle, copy_route& route, int in, int64_t offset, size_t count, bool& refused) {
    refused = false;
    return write_all(
        handle, count,
        [&](size_t done) {
            return copy_from_file(route, handle, in, offset + static_cast<int64_t>(done), count - done);
        },
        &refused);
}

int64_t file_length(int handle) {
    struct stat st;
    if (fstat(handle, &st) != 0) return 0;
    return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

long file_read_stream(int handle, void* buf, size_t count, bool (*stop)(), bool& stopped) {
    constexpr int STOP_CHECK_MS = 200;
    stopped = false;
    size_t done = 0;
    while (done < count) {
        // A pipe that never had a writer reads as ended; poll waits for one.
        struct pollfd p {
            handle, POLLIN, 0
        };
        int r = ::poll(&p, 1, STOP_CHECK_MS);
        if (r < 0 && errno != EINTR) return done ? static_cast<long>(done) : -1;
        if (r <= 0) {
            if (stop && stop()) {
                stopped = true;
                break;
            }
            continue;
        }
        ssize_t n = ::read(handle, static_cast<char*>(buf) + done, count - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return done ? static_cast<long>(done) : -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

void file_widen_pipe(int handle, size_t bytes) { ::fcntl(handle, F_SETPIPE_SZ, static_cast<int>(bytes)); }

bool file_read_bounded(int handle, std::string& out, size_t limit) {
    constexpr size_t BLOCK = 65536;
    out.clear();
    while (out.size() < limit) {
        check_interrupt();
        // A pipe that keeps the read waiting is looked at again and again.
        struct pollfd p {
            handle, POLLIN, 0
        };
        int r = ::poll(&p, 1, slice_ms);
        if (r < 0 && errno != EINTR) return false;
        if (r <= 0) continue;
        // Read into a block on the stack: growing `out` by a block of zeros
        // each time would touch 16 fresh pages for a file of 300 bytes.
        char block[BLOCK];
        const size_t want = limit - out.size() < BLOCK ? limit - out.size() : BLOCK;
        ssize_t n = ::read(handle, block, want);
        if (n > 0) out.append(block, static_cast<size_t>(n));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return false;
        if (n == 0) break;
    }
    return true;
}

int file_from_bytes(const std::string& bytes) {
    int fd = memfd_create("bytes", MFD_CLOEXEC);
    if (fd < 0) return NO_HANDLE;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return NO_HANDLE;
        }
        done += static_cast<size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

bool file_is_stream(int handle) {
    struct stat st;
    if (fstat(handle, &st) != 0) return false;
    return !S_ISREG(st.st_mode) || st.st_size == 0;
}

int64_t file_seek(int handle, int64_t offset) {
    return static_cast<int64_t>(::lseek(handle, static_cast<off_t>(offset), SEEK_SET));
}

void install_critical_error_handler() { std::signal(SIGPIPE, SIG_IGN); }
