#include "platform/stop_signals.h"

#include <csignal>
#include <unistd.h>

namespace {

volatile sig_atomic_t noted = 0;
void (*end_now)() = nullptr;
bool (*seen_in_time)() = nullptr;

void on_stop_signal(int sig) {
    // A repeat changes nothing: timeout sends TERM to the program and to
    // its process group, a service manager KILL after its own wait.
    if (noted != 0) return;
    if (!seen_in_time || seen_in_time()) {
        noted = sig;
        return;
    }
    // A network printer's connection is reset by the system as the process
    // ends (it is set to linger 0), so nothing buffered goes out.
    if (end_now) end_now();
    _exit(128 + sig);
}

}  // namespace

void catch_stop_signals(std::initializer_list<int> signals, void (*at_once)(), bool (*in_order)()) {
    end_now = at_once;
    seen_in_time = in_order;
    // Without SA_RESTART, so that a blocked read or wait returns and the
    // note is seen.
    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : signals) sigaction(sig, &sa, nullptr);
}

int stop_signal() { return noted; }

void note_stop_signal(int sig) { noted = sig; }

void reset_stop_signal() { noted = 0; }
