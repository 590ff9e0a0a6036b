#include "support/tcp_sink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

static int bound_socket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("cannot bind 127.0.0.1");
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

int refused_port() {
    int port = 0;
    ::close(bound_socket(port));
    return port;
}

// A listening socket on ::1, or -1.
static int bound_socket_v6(int& port) {
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin6_port);
    return fd;
}

tcp_sink::tcp_sink(bool on_ipv6, int at) : port(at), ipv6(on_ipv6) {
    listen_fd = on_ipv6 ? bound_socket_v6(port) : bound_socket(port);
    if (listen_fd < 0) {
        port = 0;
        listen_fd = bound_socket(port);  // something to close; name() is not used
    }
    ::listen(listen_fd, 8);
    if (::pipe2(wake_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    worker = std::thread([this] { serve(); });
}

tcp_sink::~tcp_sink() {
    {
        std::lock_guard<std::mutex> g(lock);
        stopping = true;
    }
    wake();
    worker.join();
    for (int fd : kept_open) ::close(fd);
    ::close(listen_fd);
    ::close(wake_pipe[0]);
    ::close(wake_pipe[1]);
}

void tcp_sink::wake() {
    char c = 0;
    (void)!::write(wake_pipe[1], &c, 1);
}

std::string tcp_sink::bytes() {
    std::lock_guard<std::mutex> g(lock);
    return received;
}

int tcp_sink::connections() {
    std::lock_guard<std::mutex> g(lock);
    return accepted;
}

std::string tcp_sink::wait_for(size_t count, int seconds) {
    std::unique_lock<std::mutex> g(lock);
    changed.wait_for(g, std::chrono::seconds(seconds), [&] { return received.size() >= count; });
    return received;
}

std::string tcp_sink::wait_for_end(const std::string& tail, int seconds) {
    std::unique_lock<std::mutex> g(lock);
    changed.wait_for(g, std::chrono::seconds(seconds), [&] {
        return received.size() >= tail.size() &&
               received.compare(received.size() - tail.size(), tail.size(), tail) == 0;
    });
    return received;
}

void tcp_sink::stall(bool stalled) {
    {
        std::lock_guard<std::mutex> g(lock);
        stalled_ = stalled;
    }
    wake();
}

void tcp_sink::hang_up() {
    std::unique_lock<std::mutex> g(lock);
    hang_up_asked = true;
    g.unlock();
    wake();
    g.lock();
    changed.wait(g, [&] { return !hang_up_asked; });
}

void tcp_sink::end_after(size_t bytes, bool reset) {
    std::lock_guard<std::mutex> g(lock);
    end_after_ = bytes;
    end_with_reset = reset;
}

void tcp_sink::end_jobs(job_end how) {
    std::lock_guard<std::mutex> g(lock);
    at_job_end = how;
}

size_t tcp_sink::unread() {
    std::lock_guard<std::mutex> g(lock);
    int waiting = 0;
    if (current < 0 || ::ioctl(current, FIONREAD, &waiting) != 0) return 0;
    return static_cast<size_t>(waiting);
}

bool tcp_sink::say(const std::string& bytes) {
    std::lock_guard<std::mutex> g(lock);
    return current >= 0 &&
           ::send(current, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

void tcp_sink::wait_until_ended(int seconds) {
    std::unique_lock<std::mutex> g(lock);
    changed.wait_for(g, std::chrono::seconds(seconds), [&] { return current < 0; });
}

void tcp_sink::read_slowly(size_t bytes, int pause_ms) {
    std::lock_guard<std::mutex> g(lock);
    read_size = bytes;
    read_pause_ms = pause_ms;
}

static void end_connection(int fd, bool reset) {
    if (reset) {
        struct linger now {
            1, 0
        };
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    ::close(fd);
}

// One connection at a time, as a printer's raw port serves them.
void tcp_sink::serve() {
    int client = -1;
    size_t from_client = 0;
    for (;;) {
        bool reading;
        size_t want = 65536;
        int pause_ms = 0;
        {
            std::lock_guard<std::mutex> g(lock);
            if (stopping) break;
            if (hang_up_asked) {
                if (client >= 0) ::close(client);
                client = current = -1;
                hang_up_asked = false;
                changed.notify_all();
            }
            if (client >= 0 && end_after_ && from_client >= end_after_) {
                end_connection(client, end_with_reset);
                client = current = -1;
            }
            reading = !stalled_;
            if (read_size) want = read_size;
            if (end_after_ && end_after_ - from_client < want) want = end_after_ - from_client;
            pause_ms = read_pause_ms;
        }
        // Stalled, it takes a connection but reads nothing, even of one the
        // program reset.
        pollfd p[2] = {{wake_pipe[0], POLLIN, 0}, {client >= 0 ? client : listen_fd, POLLIN, 0}};
        if (client >= 0 && !reading) p[1].fd = -1;
        ::poll(p, 2, -1);
        if (p[0].revents & POLLIN) {
            char drain[64];
            (void)!::read(wake_pipe[0], drain, sizeof drain);
        }
        if (!(p[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (client < 0) {
            client = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
            from_client = 0;
            std::lock_guard<std::mutex> g(lock);
            if (client >= 0) ++accepted;
            current = client;
            continue;
        }
        if (pause_ms) ::poll(nullptr, 0, pause_ms);
        char buf[65536];
        ssize_t n = ::read(client, buf, want < sizeof buf ? want : sizeof buf);
        if (n > 0) from_client += static_cast<size_t>(n);
        std::lock_guard<std::mutex> g(lock);
        if (n > 0) {
            received.append(buf, static_cast<size_t>(n));
        } else if (n == 0 && at_job_end == STAYS_OPEN) {
            // The next connection is still taken.
            kept_open.push_back(client);
            client = current = -1;
        } else {
            end_connection(client, n == 0 && at_job_end == RESETS);
            client = current = -1;
        }
        changed.notify_all();
    }
    if (client >= 0) ::close(client);
}
