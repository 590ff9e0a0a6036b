// A network printer on 127.0.0.1 for the real-terminal scenarios:
//   loopback_printer MODE [BYTES [PORT [FILE]]]
// MODE good (reads all, closes when the job ends), reset or close (ends
// each connection after BYTES with a reset or a close), reset-at-end
// (reads all, resets when the job ends), open (reads all, keeps its side
// open), never (takes connections, reads nothing), or queue: a good printer
// behind a raw queue of a private print service
// (tests/support/private_cupsd.h; it needs root).
// On PORT, or on a free port, which it prints on the first line; a queue
// prints "SERVER QUEUE" instead (CUPS_SERVER for the program, and the
// queue's name), or "unavailable: WHY" and ends with status 3. With FILE,
// every byte received is added to FILE as it comes. On SIGUSR1 it prints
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
#include <ctime>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "support/private_cupsd.h"
#include "support/tcp_sink.h"

namespace {
volatile sig_atomic_t ending = 0;
volatile sig_atomic_t resuming = 0;
void on_term(int) { ending = 1; }
void on_usr1(int) { resuming = 1; }
constexpr char QUEUE[] = "pwtest";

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

// What SIGUSR1 asks: what is held unread, then all of it read.
void read_what_is_held(tcp_sink& sink) {
    std::printf("unread %zu\n", sink.unread());
    std::fflush(stdout);
    sink.stall(false);
    sink.wait_until_ended();
    std::printf("ended bytes %zu\n", sink.bytes().size());
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* mode = argv[1];
    std::signal(SIGTERM, on_term);
    std::signal(SIGUSR1, on_usr1);
    if (std::strcmp(mode, "silent-dns") == 0) return argc > 2 ? silent_name_server(argv[2]) : 2;
    const size_t after = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    const char* file = argc > 4 ? argv[4] : nullptr;
    const bool queue = std::strcmp(mode, "queue") == 0;
    tcp_sink sink(false, argc > 3 ? std::atoi(argv[3]) : 0);
    if (std::strcmp(mode, "never") == 0) sink.stall(true);
    if (std::strcmp(mode, "reset") == 0 || std::strcmp(mode, "close") == 0)
        sink.end_after(after, std::strcmp(mode, "reset") == 0);
    if (std::strcmp(mode, "reset-at-end") == 0) sink.end_jobs(tcp_sink::RESETS);
    if (std::strcmp(mode, "open") == 0) sink.end_jobs(tcp_sink::STAYS_OPEN);
    std::unique_ptr<private_cupsd> service;
    if (queue) {
        service = std::make_unique<private_cupsd>();
        if (service->unavailable.empty() &&
            !service->add_raw_queue(QUEUE, "socket://127.0.0.1:" + std::to_string(sink.port)))
            service->unavailable = "the queue could not be added";
        if (!service->unavailable.empty()) {
            std::printf("unavailable: %s\n", service->unavailable.c_str());
            return 3;
        }
        std::printf("127.0.0.1:%d %s\n", service->port, QUEUE);
    } else {
        std::printf("%d\n", sink.port);
    }
    std::fflush(stdout);
    size_t written = 0;
    while (!ending) {
        if (resuming) {
            resuming = 0;
            read_what_is_held(sink);
        }
        if (!file) {
            pause();
            continue;
        }
        const std::string got = sink.bytes();
        if (got.size() > written) {
            if (FILE* f = std::fopen(file, "ab")) {
                std::fwrite(got.data() + written, 1, got.size() - written, f);
                std::fclose(f);
                written = got.size();
            }
        }
        struct timespec nap {
            0, 2000000
        };
        nanosleep(&nap, nullptr);
    }
    std::printf("connections %d bytes %zu\n", sink.connections(), sink.bytes().size());
    return 0;
}
