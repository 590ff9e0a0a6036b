#include "platform/net_port.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/file_copy.h"
#include "platform/files.h"
#include "platform/name_lookup.h"
#include "platform/platform.h"
#include "platform/port_kinds.h"
#include "platform/port_reason.h"

static constexpr const char* SOCKET_PREFIX = port_prefix(port_kind::network);
static const char STOPPED[] = "Stopped";
static const char NOT_AN_ADDRESS[] = "Not a printer address: socket://HOST[:PORT]";
static const char CLOSED[] = "The printer closed the connection";
static const char RESET[] = "The printer reset the connection";
constexpr size_t SOCKET_PREFIX_LEN = std::char_traits<char>::length(SOCKET_PREFIX);

bool is_socket_name(const std::string& name) { return name.compare(0, SOCKET_PREFIX_LEN, SOCKET_PREFIX) == 0; }

bool parse_socket_name(const std::string& name, std::string& host, int& port) {
    if (!is_socket_name(name)) return false;
    std::string rest = name.substr(SOCKET_PREFIX_LEN);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string port_text;
    if (!rest.empty() && rest[0] == '[') {
        size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        host = rest.substr(1, close - 1);
        std::string after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return false;
            port_text = after.substr(1);
            if (port_text.empty()) return false;
        }
    } else {
        size_t colon = rest.find(':');
        host = rest.substr(0, colon);
        if (colon != std::string::npos) {
            port_text = rest.substr(colon + 1);
            if (port_text.empty()) return false;
        }
    }
    if (host.empty() || host.find_first_of("/ ") != std::string::npos) return false;
    port = NET_DEFAULT_PORT;
    if (!port_text.empty()) {
        if (port_text.size() > 5 || port_text.find_first_not_of("0123456789") != std::string::npos) return false;
        port = std::atoi(port_text.c_str());
        if (port < 1 || port > 65535) return false;
    }
    return true;
}

// One non-blocking connect to one address; the error number, 0 when connected.
static int connect_one(const host_address& a, int& fd) {
    fd = ::socket(a.family, a.socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.protocol);
    if (fd < 0) return errno;
    int err = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) != 0) {
        err = errno;
        short revents = 0;
        if (err == EINPROGRESS) {
            int r = wait_for_handle(fd, POLLOUT, revents);
            if (r <= 0) {
                err = r < 0 ? ECANCELED : ETIMEDOUT;
            } else {
                socklen_t len = sizeof err;
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            }
        }
    }
    if (err != 0) {
        ::close(fd);
        fd = -1;
    }
    return err;
}

// Whether closing the connection resets it (linger 0) or lets the system
// send what it still holds.
static void set_reset_on_close(int fd, bool reset) {
    struct linger how {
        reset ? 1 : 0, 0
    };
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &how, sizeof how);
}

static bool connect_port(net_port& p) {
    std::vector<host_address> addresses;
    if (!look_up_host(p.host, p.port, addresses, p.reason)) return false;
    int err = 0;
    for (const host_address& a : addresses) {
        err = connect_one(a, p.fd);
        if (err == 0 || err == ECANCELED) break;
    }
    if (p.fd < 0) {
        p.reason = err == ECANCELED ? STOPPED : system_reason(err);
        return false;
    }
    // However the program ends, what it has not handed over as a whole job
    // is dropped rather than sent after it has gone.
    set_reset_on_close(p.fd, true);
    p.reason.clear();
    return true;
}

bool net_open_later(net_port& p, const std::string& name) {
    net_close(p);
    net_end_action(p);
    if (parse_socket_name(name, p.host, p.port)) return true;
    p.reason = NOT_AN_ADDRESS;
    p.host.clear();
    return false;
}

bool net_open(net_port& p, const std::string& name) { return net_open_later(p, name) && connect_port(p); }

net_port::~net_port() { net_close(*this); }

// The connection is reset as it closes (connect_port sets it so).
void net_close(net_port& p) {
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    p.half_closed = false;
}

// After the printer has closed its side, or the job is taken as done: a
// plain close, which drops nothing.
static void close_gently(net_port& p) {
    if (p.fd < 0) return;
    set_reset_on_close(p.fd, false);
    net_close(p);
}

long net_unacknowledged(const net_port& p) {
    int queued = 0;
    if (p.fd < 0 || ::ioctl(p.fd, SIOCOUTQ, &queued) != 0) return 0;
    return queued;
}

namespace {

enum peer_state { PEER_OPEN, PEER_CLOSED, PEER_RESET };

// Whether the printer has ended the connection. What a printer sends back
// is read and dropped; `heard` tells whether it sent anything.
peer_state peer_ended(int fd, bool* heard = nullptr) {
    char drop[4096];
    // A printer that talks without end is heard again at the next look.
    for (int reads = 0; reads < 64; ++reads) {
        struct pollfd w {
            fd, POLLIN | POLLRDHUP, 0
        };
        if (::poll(&w, 1, 0) <= 0) return PEER_OPEN;
        ssize_t n = ::recv(fd, drop, sizeof drop, MSG_DONTWAIT);
        if (n > 0) {
            if (heard) *heard = true;
            continue;
        }
        if (n == 0) return PEER_CLOSED;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return PEER_OPEN;
        return errno == ECONNRESET ? PEER_RESET : PEER_CLOSED;
    }
    return PEER_OPEN;
}

// The printer ended the connection: how far the action got (the bytes it
// acknowledged) is kept, and nothing more of the action goes. Between
// actions it is the last action that was cut.
void lose_connection(net_port& p, peer_state how) {
    const int64_t action = p.in_action ? p.sent : p.last_sent;
    long unacknowledged = net_unacknowledged(p);
    if (p.half_closed && unacknowledged > 0) --unacknowledged;  // the end, which is no byte
    p.taken = action > unacknowledged ? action - unacknowledged : 0;
    p.reason = how == PEER_RESET ? RESET : CLOSED;
    if (p.in_action) p.given_up = true;
    net_close(p);
}

// Asked after every slice of a wait: true when the printer has taken bytes
// since the last time.
struct progress_watch {
    const net_port& p;
    long last;
    explicit progress_watch(const net_port& port) : p(port), last(net_unacknowledged(port)) {}
    bool operator()() {
        const long now = net_unacknowledged(p);
        const bool moved = now < last;
        last = now;
        return moved;
    }
};

uint64_t rule_ms() { return static_cast<uint64_t>(write_timeout_seconds() > 0 ? write_timeout_seconds() : 0) * 1000; }

}  // namespace

// Whether an action's write may go: the first one connects.
static bool ready_to_write(net_port& p) {
    p.stopped = false;
    p.taken = -1;
    if (p.given_up) {
        // Told when it was given up; the rest of the action goes quietly nowhere.
        p.stopped = true;
        return false;
    }
    if (!p.in_action) {
        // Between actions a connection the printer closed is made again.
        if (p.fd >= 0 && peer_ended(p.fd) != PEER_OPEN) net_close(p);
        if (p.fd < 0 && (p.host.empty() || !connect_port(p))) {
            if (p.host.empty()) p.reason = "Not connected";
            p.stopped = p.reason == STOPPED;
            return false;
        }
        p.in_action = true;
        p.sent = 0;
    } else if (p.fd < 0) {
        p.reason = "Not connected";
        return false;
    } else if (peer_state ended = peer_ended(p.fd); ended != PEER_OPEN) {
        lose_connection(p, ended);
        return false;
    }
    return true;
}

// Sends `count` bytes with `push(done)`, one system call each, waiting
// while the printer takes nothing. `refused` is set when push returns
// COPY_REFUSED, or 0 for a file that ended early.
template <class Push>
static long send_all(net_port& p, size_t count, Push push, bool* refused = nullptr) {
    if (!ready_to_write(p)) return 0;
    size_t done = 0;
    while (done < count) {
        long n = push(done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            p.sent += n;
            continue;
        }
        if (n == COPY_REFUSED || (n == 0 && refused)) {
            if (refused) *refused = true;
            break;
        }
        int err = errno;
        if (n < 0 && err == EINTR) continue;
        if (n < 0 && (err == EAGAIN || err == EWOULDBLOCK)) {
            short revents = 0;
            int r = wait_for_handle(p.fd, POLLOUT, revents, progress_watch(p));
            if (r > 0 && !(revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
            if (r < 0) {
                p.stopped = true;
                p.reason = STOPPED;
            } else if (revents & (POLLERR | POLLHUP)) {
                lose_connection(p, revents & POLLERR ? PEER_RESET : PEER_CLOSED);
            } else {
                p.reason = system_reason(ETIMEDOUT);
            }
            break;
        }
        lose_connection(p, err == ECONNRESET ? PEER_RESET : PEER_CLOSED);
        break;
    }
    return static_cast<long>(done);
}

long net_write(net_port& p, const void* bytes, size_t count) {
    return send_all(p, count, [&](size_t done) {
        return static_cast<long>(::send(p.fd, static_cast<const char*>(bytes) + done, count - done, MSG_NOSIGNAL));
    });
}

long net_write_from(net_port& p, int in, int64_t offset, size_t count, bool& refused) {
    refused = false;
    // sendfile has no MSG_NOSIGNAL: a printer gone is a failed write, as
    // in the whole program.
    static const bool no_sigpipe = (install_critical_error_handler(), true);
    (void)no_sigpipe;
    return send_all(
        p, count,
        [&](size_t done) {
            return copy_from_file(p.route, p.fd, in, offset + static_cast<int64_t>(done), count - done);
        },
        &refused);
}

bool net_deliver(net_port& p) {
    p.stopped = false;
    p.taken = -1;
    if (p.given_up) {
        p.stopped = true;
        return false;
    }
    if (p.fd < 0 || !p.in_action) return true;
    const uint64_t limit = rule_ms();
    uint64_t last_progress = clock_now_ms();
    long last = net_unacknowledged(p);
    bool half_closed = false;  // the printer has said it sends nothing more
    // No event tells when the last byte is acknowledged: the count is looked
    // at after 1 ms, then ever less often, and soon again after progress.
    int look_ms = 1;
    while (last > 0) {
        const uint64_t idle = clock_now_ms() - last_progress;
        const uint64_t left = limit > idle ? limit - idle : 0;
        const int slice = static_cast<int>(left < static_cast<uint64_t>(look_ms) ? left : look_ms);
        look_ms = look_ms * 2 < wait_slice_ms() ? look_ms * 2 : wait_slice_ms();
        struct pollfd w {
            p.fd, static_cast<short>(half_closed ? 0 : POLLIN | POLLRDHUP), 0
        };
        int r = ::poll(&w, 1, slice);
        if (r > 0 && (w.revents & (POLLERR | POLLHUP))) {
            lose_connection(p, w.revents & POLLERR ? PEER_RESET : PEER_CLOSED);
            return false;
        }
        if (r > 0 && (w.revents & (POLLIN | POLLRDHUP))) {
            peer_state s = peer_ended(p.fd);
            if (s == PEER_RESET) {
                lose_connection(p, s);
                return false;
            }
            half_closed = s == PEER_CLOSED;
        }
        if (write_stop_asked()) {
            p.stopped = true;
            p.reason = STOPPED;
            return false;
        }
        const long now = net_unacknowledged(p);
        if (now < last) {
            last_progress = clock_now_ms();
            look_ms = 1;
        }
        last = now;
        if (last > 0 && clock_now_ms() - last_progress >= limit) {
            p.reason = system_reason(ETIMEDOUT);
            return false;
        }
    }
    return true;
}

bool net_hang_up(net_port& p) {
    p.stopped = false;
    p.taken = -1;
    if (p.fd < 0) return true;
    ::shutdown(p.fd, SHUT_WR);
    p.half_closed = true;
    const uint64_t limit = rule_ms();
    uint64_t last_progress = clock_now_ms();
    for (;;) {
        bool heard = false;
        const peer_state s = peer_ended(p.fd, &heard);
        if (s == PEER_CLOSED) {
            close_gently(p);
            return true;
        }
        if (s == PEER_RESET) {
            lose_connection(p, s);
            return false;
        }
        if (heard) last_progress = clock_now_ms();
        const uint64_t idle = clock_now_ms() - last_progress;
        // A printer that keeps its side open has had its job.
        if (idle >= limit) {
            close_gently(p);
            return true;
        }
        const uint64_t left = limit - idle;
        const int slice = static_cast<int>(left < static_cast<uint64_t>(wait_slice_ms()) ? left : wait_slice_ms());
        struct pollfd w {
            p.fd, POLLIN | POLLRDHUP, 0
        };
        if (::poll(&w, 1, slice) != 0) continue;
        // Asked only once the printer keeps the program waiting, so that a
        // key typed before is not taken for a stop.
        if (write_stop_asked()) {
            p.stopped = true;
            p.reason = STOPPED;
            net_close(p);
            return false;
        }
    }
}

int net_idle_handle(const net_port& p) { return p.per_action || p.in_action ? -1 : p.fd; }

bool net_check_idle(net_port& p) {
    if (p.fd < 0 || p.in_action) return true;
    const peer_state s = peer_ended(p.fd);
    if (s == PEER_OPEN) return true;
    if (s == PEER_CLOSED) {
        // It read everything before it closed; the next action connects again.
        close_gently(p);
        return true;
    }
    lose_connection(p, s);
    return false;
}

void net_abandon(net_port& p) {
    net_close(p);
    if (p.in_action) p.given_up = true;
}

void net_end_action(net_port& p) {
    if (p.in_action) p.last_sent = p.sent;
    p.in_action = false;
    p.given_up = false;
    p.sent = 0;
}
