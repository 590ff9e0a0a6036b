// The 30-second rule of the waits on a clock that runs fast: each look at
// the fake platform's clock takes a tenth of a second, and a wait looks
// every millisecond, so 30 seconds without progress pass in 300 looks. A
// printer that is to be waited for however slowly it reads gets a
// millisecond a look instead: no faster than the wall clock, so that no
// pause of a loaded machine passes for 30 seconds without progress.
#pragma once
#include <cstdint>

#include "platform/files.h"
#include "support/fake_platform.h"

struct fast_clock {
    fake_platform& io;
    int old_timeout = write_timeout_seconds();
    int old_slice = wait_slice_ms();
    explicit fast_clock(fake_platform& on, uint64_t ms_per_look = 100) : io(on) {
        io.clock_step = ms_per_look;
        set_write_timeout_seconds(30);
        set_wait_slice_ms(1);
    }
    ~fast_clock() {
        io.clock_step = 0;
        set_write_timeout_seconds(old_timeout);
        set_wait_slice_ms(old_slice);
    }
    fast_clock(const fast_clock&) = delete;
    fast_clock& operator=(const fast_clock&) = delete;
};
