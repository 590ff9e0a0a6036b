// A printer on 127.0.0.1 for the benchmarks: takes the bytes of one
// connection after another as fast as they come, keeps none, and tells
// when all that was expected has arrived and its connection has closed.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class byte_sink {
public:
    using clock = std::chrono::steady_clock;

    byte_sink();
    ~byte_sink();
    byte_sink(const byte_sink&) = delete;
    byte_sink& operator=(const byte_sink&) = delete;

    // socket://127.0.0.1:PORT, or empty when no port could be had.
    std::string uri() const;
    // A new socket connected to it, for a peer's standard output; -1 when
    // it cannot connect.
    int connect_to() const;
    // Forgets what has arrived so far.
    void reset();
    // Waits (at most `seconds`) until `count` bytes have arrived and the
    // connection that brought them has closed; `done` is when it closed.
    bool wait_for(uint64_t count, clock::time_point& done, int seconds = 60);

private:
    void serve();
    int listen_fd = -1;
    int port = 0;
    std::mutex lock;
    std::condition_variable changed;
    uint64_t received = 0;
    bool open = false;
    clock::time_point closed_at;
    std::thread worker;
};
