// A network printer on 127.0.0.1 for the real-terminal scenarios:
//   loopback_printer MODE [BYTES [PORT [FILE]]]
// MODE good (reads all), reset or close (ends each connection after BYTES
// with a reset or a close), never (takes connections, reads nothing), or
// queue: a good printer behind a raw queue of a private print service
// (tests/support/private_cupsd.h; it needs root).
// On PORT, or on a free port, which it prints on the first line; a queue
// prints "SERVER QUEUE" instead (CUPS_SERVER for the program, and the
// queue's name), or "unavailable: WHY" and ends with status 3. With FILE,
// every byte received is added to FILE as it comes. On SIGTERM prints
// "connections N bytes M" and ends.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>

#include "support/private_cupsd.h"
#include "support/tcp_sink.h"

namespace {
volatile sig_atomic_t ending = 0;
void on_term(int) { ending = 1; }
constexpr char QUEUE[] = "pwtest";
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* mode = argv[1];
    const size_t after = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    const char* file = argc > 4 ? argv[4] : nullptr;
    const bool queue = std::strcmp(mode, "queue") == 0;
    std::signal(SIGTERM, on_term);
    tcp_sink sink(false, argc > 3 ? std::atoi(argv[3]) : 0);
    if (std::strcmp(mode, "never") == 0) sink.stall(true);
    if (std::strcmp(mode, "reset") == 0 || std::strcmp(mode, "close") == 0)
        sink.end_after(after, std::strcmp(mode, "reset") == 0);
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
        struct timespec nap {0, 2000000};
        nanosleep(&nap, nullptr);
    }
    std::printf("connections %d bytes %zu\n", sink.connections(), sink.bytes().size());
    return 0;
}
