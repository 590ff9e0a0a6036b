#include "platform/net_port.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/port_reason.h"

static const char SOCKET_PREFIX[] = "socket://";
static const char STOPPED[] = "Stopped";
static const char NOT_AN_ADDRESS[] = "Not a printer address: socket://HOST[:PORT]";
constexpr size_t SOCKET_PREFIX_LEN = sizeof SOCKET_PREFIX - 1;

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

net_port::~net_port() { net_close(*this); }

void net_close(net_port& p) {
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
}

// One non-blocking connect to one address; the error number, 0 when connected.
static int connect_one(const struct addrinfo* a, int& fd) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) return errno;
    int err = 0;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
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

static bool connect_port(net_port& p) {
    struct addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* list = nullptr;
    std::string service = std::to_string(p.port);
    int g = getaddrinfo(p.host.c_str(), service.c_str(), &hints, &list);
    if (g != 0) {
        p.reason = g == EAI_SYSTEM ? system_reason(errno) : std::string("Unknown host: ") + gai_strerror(g);
        return false;
    }
    int err = 0;
    for (const struct addrinfo* a = list; a; a = a->ai_next) {
        err = connect_one(a, p.fd);
        if (err == 0 || err == ECANCELED) break;
    }
    freeaddrinfo(list);
    if (p.fd < 0) {
        p.reason = err == ECANCELED ? STOPPED : system_reason(err);
        return false;
    }
    p.reason.clear();
    return true;
}

bool net_open_later(net_port& p, const std::string& name) {
    net_close(p);
    if (parse_socket_name(name, p.host, p.port)) return true;
    p.reason = NOT_AN_ADDRESS;
    p.host.clear();
    return false;
}

bool net_open(net_port& p, const std::string& name) { return net_open_later(p, name) && connect_port(p); }

// True when the printer has ended the connection. What a printer sends
// back is read and dropped.
static bool peer_closed(int fd) {
    char drop[512];
    for (;;) {
        struct pollfd w{fd, POLLIN | POLLRDHUP, 0};
        if (::poll(&w, 1, 0) <= 0) return false;
        if (w.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
        ssize_t n = ::recv(fd, drop, sizeof drop, MSG_DONTWAIT);
        if (n == 0) return true;
        if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    }
}

long net_write(net_port& p, const void* bytes, size_t count) {
    p.stopped = false;
    if (p.fd >= 0 && peer_closed(p.fd)) net_close(p);
    if (p.fd < 0 && (p.host.empty() || !connect_port(p))) {
        if (p.host.empty()) p.reason = "Not connected";
        p.stopped = p.reason == STOPPED;
        return 0;
    }
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::send(p.fd, static_cast<const char*>(bytes) + done, count - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        int err = errno;
        if (n < 0 && err == EINTR) continue;
        if (n < 0 && (err == EAGAIN || err == EWOULDBLOCK)) {
            short revents = 0;
            int r = wait_for_handle(p.fd, POLLOUT, revents);
            if (r > 0 && !(revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
            if (r < 0) {
                p.stopped = true;
                p.reason = STOPPED;
            } else if (revents & (POLLERR | POLLHUP)) {
                net_close(p);
                p.reason = "Connection reset by the printer";
            } else {
                p.reason = system_reason(ETIMEDOUT);
            }
            break;
        }
        p.reason = system_reason(err);
        // Broken: the next write connects afresh.
        net_close(p);
        break;
    }
    return static_cast<long>(done);
}
