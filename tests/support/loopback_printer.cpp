// A network printer on 127.0.0.1 for the real-terminal scenarios:
//   loopback_printer MODE [BYTES [PORT]]
// MODE good (reads all), reset or close (ends each connection after BYTES
// with a reset or a close), never (takes connections, reads nothing).
// On PORT, or on a free port, which it prints on the first line; on SIGTERM prints
// "connections N bytes M" and ends.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "support/tcp_sink.h"

namespace {
volatile sig_atomic_t ending = 0;
void on_term(int) { ending = 1; }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* mode = argv[1];
    const size_t after = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    std::signal(SIGTERM, on_term);
    tcp_sink sink(false, argc > 3 ? std::atoi(argv[3]) : 0);
    if (std::strcmp(mode, "never") == 0) sink.stall(true);
    if (std::strcmp(mode, "reset") == 0 || std::strcmp(mode, "close") == 0)
        sink.end_after(after, std::strcmp(mode, "reset") == 0);
    std::printf("%d\n", sink.port);
    std::fflush(stdout);
    while (!ending) pause();
    std::printf("connections %d bytes %zu\n", sink.connections(), sink.bytes().size());
    return 0;
}
