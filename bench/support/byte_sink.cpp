#include "bench/support/byte_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

}  // namespace

byte_sink::byte_sink() {
    listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    if (listen_fd < 0 || ::bind(listen_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_fd, 8) != 0)
        return;
    socklen_t len = sizeof a;
    getsockname(listen_fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    worker = std::thread([this] { serve(); });
}

byte_sink::~byte_sink() {
    if (listen_fd >= 0) ::shutdown(listen_fd, SHUT_RDWR);  // ends the accept
    if (worker.joinable()) worker.join();
    if (listen_fd >= 0) ::close(listen_fd);
}

std::string byte_sink::uri() const { return port ? "socket://127.0.0.1:" + std::to_string(port) : ""; }

int byte_sink::connect_to() const {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(port);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

void byte_sink::reset() {
    std::lock_guard<std::mutex> g(lock);
    received = 0;
}

bool byte_sink::wait_for(uint64_t count, clock::time_point& done, int seconds) {
    std::unique_lock<std::mutex> g(lock);
    bool ok = changed.wait_for(g, std::chrono::seconds(seconds), [&] { return received >= count && !open; });
    done = closed_at;
    return ok && received == count;
}

void byte_sink::serve() {
    std::vector<char> buf(1 << 20);
    for (;;) {
        int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;  // shut down
        {
            std::lock_guard<std::mutex> g(lock);
            open = true;
        }
        for (;;) {
            ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n <= 0) break;
            std::lock_guard<std::mutex> g(lock);
            received += static_cast<uint64_t>(n);
        }
        ::close(fd);
        {
            std::lock_guard<std::mutex> g(lock);
            open = false;
            closed_at = clock::now();
        }
        changed.notify_all();
    }
}
