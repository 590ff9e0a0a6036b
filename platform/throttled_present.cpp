#include "platform/throttled_present.h"

#include "platform/platform.h"

namespace {

struct throttle_state {
    bool shown = false;  // shown at least once, at `shown_at`
    uint64_t shown_at = 0;
    bool held = false;
};

throttle_state throttle;

void show(uint64_t now) {
    platform().present();
    throttle.shown = true;
    throttle.shown_at = now;
    throttle.held = false;
}

}  // namespace

void present_throttled() {
    const uint64_t now = platform().clock_ms();
    // A clock behind the last showing belongs to another platform: start over.
    if (!throttle.shown || now < throttle.shown_at || now - throttle.shown_at >= PRESENT_INTERVAL_MS) show(now);
    else throttle.held = true;
}

void present_now() { show(platform().clock_ms()); }

void present_held() {
    if (throttle.held) show(platform().clock_ms());
}
