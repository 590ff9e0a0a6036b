// A network printer on 127.0.0.1 for the real-terminal scenarios:
//   loopback_printer MODE [BYTES [PORT]]
// MODE good (reads all, closes when the job ends), reset or close (ends
// each connection after BYTES with a reset or a close), reset-at-end
// (reads all, resets when the job ends), open (reads all, keeps its side
// open), never (takes connections, reads nothing). On PORT, or on a free
// port, which it prints on the first line. On SIGUSR1 it prints
// "unread N" (what the connection brought that it has not read), reads
// again until the connection ends and prints "ended bytes M"; on SIGTERM
// it prints "connections N bytes M" and ends.
//   loopback_printer silent-dns ADDRESS
// binds UDP port 53 on ADDRESS (of 127.0.0.0/8), reads nothing, prints
// "ready" and waits for SIGTERM: a name server that never answers.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/tcp_sink.h"

namespace {
volatile sig_atomic_t ending = 0;
volatile sig_atomic_t resuming = 0;
void on_term(int) { ending = 1; }
void on_usr1(int) { resuming = 1; }

int silent_name_server(const char* address) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(53);
    if (fd < 0 || ::inet_pton(AF_INET, address, &a.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    while (!ending) pause();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* mode = argv[1];
    std::signal(SIGTERM, on_term);
    std::signal(SIGUSR1, on_usr1);
    if (std::strcmp(mode, "silent-dns") == 0) return argc > 2 ? silent_name_server(argv[2]) : 2;
    const size_t after = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    tcp_sink sink(false, argc > 3 ? std::atoi(argv[3]) : 0);
    if (std::strcmp(mode, "never") == 0) sink.stall(true);
    if (std::strcmp(mode, "reset") == 0 || std::strcmp(mode, "close") == 0)
        sink.end_after(after, std::strcmp(mode, "reset") == 0);
    if (std::strcmp(mode, "reset-at-end") == 0) sink.end_jobs(tcp_sink::RESETS);
    if (std::strcmp(mode, "open") == 0) sink.end_jobs(tcp_sink::STAYS_OPEN);
    std::printf("%d\n", sink.port);
    std::fflush(stdout);
    while (!ending) {
        pause();
        if (!resuming) continue;
        resuming = 0;
        std::printf("unread %zu\n", sink.unread());
        std::fflush(stdout);
        sink.stall(false);
        sink.wait_until_ended();
        std::printf("ended bytes %zu\n", sink.bytes().size());
        std::fflush(stdout);
    }
    std::printf("connections %d bytes %zu\n", sink.connections(), sink.bytes().size());
    return 0;
}
