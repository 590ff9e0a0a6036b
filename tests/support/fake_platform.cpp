#include "support/fake_platform.h"

#include <poll.h>

int fake_platform::read_key() {
    if (watched_waits > 0 && key_wait_watched_handle() >= 0) {
        --watched_waits;
        struct pollfd p{key_wait_watched_handle(), POLLIN | POLLRDHUP, 0};
        if (::poll(&p, 1, 10000) > 0) run_key_wait_watch();
    }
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
