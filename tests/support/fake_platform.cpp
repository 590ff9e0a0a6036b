#include "support/fake_platform.h"

#include <csignal>
#include <poll.h>

#include "platform/keys.h"
#include "platform/stop_signals.h"

void fake_platform::await_watch() {
    if (watched_waits <= 0 || key_wait_watched_handle() < 0) return;
    --watched_waits;
    struct pollfd p {
        key_wait_watched_handle(), POLLIN | POLLRDHUP, 0
    };
    if (::poll(&p, 1, 10000) > 0) run_key_wait_watch();
}

bool fake_platform::pause_seconds(int seconds) {
    bool esc = false;
    for (int k : typed_while_waiting) {
        esc = esc || k == KEY_ESC;
        interrupt_typed = interrupt_typed || k == TYPED_CTRL_C;
    }
    sleep_seconds(seconds);
    return !esc && !interrupt_typed;
}

int fake_platform::read_key() {
    if (stop_signal() && !run_interrupt_handler(0)) throw program_ended{128 + stop_signal()};
    // Ctrl-C typed during a wait, or the next key: as the terminal takes it.
    if (interrupt_typed || (!keys.empty() && keys.front() == TYPED_CTRL_C)) {
        if (!interrupt_typed) keys.pop_front();
        interrupt_typed = false;
        if (!run_interrupt_handler(128 + SIGINT)) throw program_ended{128 + SIGINT};
    }
    await_watch();
    if (keys.empty()) throw keys_exhausted{};
    int k = keys.front();
    keys.pop_front();
    if (typed_ahead > 0) --typed_ahead;
    return k;
}

fake_platform& fake_platform::type(const std::string& text) {
    for (unsigned char c : text) keys.push_back(c);
    return *this;
}

fake_platform& fake_platform::press(int key, int times) {
    for (int i = 0; i < times; ++i) keys.push_back(key);
    return *this;
}
