// A printer on 127.0.0.1 for tests: accepts connections one after another
// and keeps every byte received, until told to stall or to hang up.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

struct tcp_sink {
    int port = 0;
    bool ipv6 = false;
    // On 127.0.0.1, or on ::1 when `on_ipv6` (port stays 0 when ::1 cannot
    // be had).
    explicit tcp_sink(bool on_ipv6 = false);
    ~tcp_sink();
    tcp_sink(const tcp_sink&) = delete;
    tcp_sink& operator=(const tcp_sink&) = delete;

    std::string name() const {
        return (ipv6 ? "socket://[::1]:" : "socket://127.0.0.1:") + std::to_string(port);
    }
    // Every byte received so far, over all connections in order.
    std::string bytes();
    int connections();
    // Waits (at most `seconds`) until `count` bytes have arrived.
    std::string wait_for(size_t count, int seconds = 20);
    // Stops or resumes reading.
    void stall(bool stalled);
    // Closes the current connection and returns once it is closed.
    void hang_up();

private:
    void serve();
    void wake();
    int listen_fd = -1;
    int wake_pipe[2] = {-1, -1};
    std::mutex lock;
    std::condition_variable changed;
    std::string received;
    int accepted = 0;
    bool stalled_ = false;
    bool hang_up_asked = false;
    bool stopping = false;
    std::thread worker;
};

// A port on 127.0.0.1 where nothing listens.
int refused_port();
