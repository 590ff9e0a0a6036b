// A printer on 127.0.0.1 for tests: accepts connections one after another
// and keeps every byte received, until told to stall or to hang up.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct tcp_sink {
    // What the printer does when the program half-closes the connection
    // after its job: closes its side, resets, or keeps its side open.
    enum job_end { CLOSES, RESETS, STAYS_OPEN };

    int port = 0;
    bool ipv6 = false;
    // On 127.0.0.1, or on ::1 when `on_ipv6` (port stays 0 when ::1 cannot
    // be had); on a free port, or on `at` when given (127.0.0.1 only).
    explicit tcp_sink(bool on_ipv6 = false, int at = 0);
    ~tcp_sink();
    tcp_sink(const tcp_sink&) = delete;
    tcp_sink& operator=(const tcp_sink&) = delete;

    std::string name() const { return (ipv6 ? "socket://[::1]:" : "socket://127.0.0.1:") + std::to_string(port); }
    // Every byte received so far, over all connections in order.
    std::string bytes();
    int connections();
    // Waits (at most `seconds`) until `count` bytes have arrived.
    std::string wait_for(size_t count, int seconds = 20);
    // Waits (at most `seconds`) until what arrived ends with `tail`.
    std::string wait_for_end(const std::string& tail, int seconds = 20);
    // Stops or resumes reading.
    void stall(bool stalled);
    // Closes the current connection and returns once it is closed.
    void hang_up();
    // Ends each connection once it has brought `bytes` (0: never): with a
    // reset, or closed as a printer's raw port closes it.
    void end_after(size_t bytes, bool reset);
    // Reads at most `bytes` at a time, `pause_ms` apart (0: as fast as it can).
    void read_slowly(size_t bytes, int pause_ms);
    void end_jobs(job_end how);
    // Sends `bytes` back on the connection open now, as a printer's status.
    bool say(const std::string& bytes);
    // Bytes the connection had brought that nothing has read yet.
    size_t unread();
    // Waits (at most `seconds`) until no connection is open: the last one
    // ended, by either side.
    void wait_until_ended(int seconds = 20);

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
    size_t end_after_ = 0;
    bool end_with_reset = false;
    size_t read_size = 0;
    int read_pause_ms = 0;
    job_end at_job_end = CLOSES;
    std::vector<int> kept_open;
    int current = -1;
    bool stopping = false;
    std::thread worker;
};

// A port on 127.0.0.1 where nothing listens.
int refused_port();
