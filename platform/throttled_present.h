// Showing the screen during a download or a send without flooding the
// terminal: the cells change as always, but they are shown at most once
// every PRESENT_INTERVAL_MS on the platform's clock.
#pragma once
#include <cstdint>

constexpr uint64_t PRESENT_INTERVAL_MS = 50;

// Shows the screen unless it was shown by this call less than
// PRESENT_INTERVAL_MS ago; then the change is held back.
void present_throttled();
// Shows the screen now and starts the interval (a box that must be seen
// before a transfer begins).
void present_now();
// Shows what present_throttled held back (the end of a transfer).
void present_held();
