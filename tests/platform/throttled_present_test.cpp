#include <gtest/gtest.h>

#include "platform/throttled_present.h"
#include "support/harness.h"

TEST(ThrottledPresent, AtMostEveryIntervalAndWhatWasHeldAtTheEnd) {
    harness h;
    h.io.clock = 1000;  // a clock behind the last test's starts over
    enum { THROTTLED, HELD };
    struct {
        uint64_t clock;
        int call;
        int presents;  // counted after the call
        // clang-format off
    } steps[] = {
        {1000, THROTTLED, 1},  // the first is shown at once
        {1010, THROTTLED, 1},  // too soon: held
        {1049, THROTTLED, 1},
        {1050, THROTTLED, 2},  // due
        {1060, HELD, 2},       // nothing held
        {1070, THROTTLED, 2},
        {1080, HELD, 3},       // the end shows what was held
        {1090, HELD, 3},
        {1100, THROTTLED, 3},  // the last showing was at 1080
        {1130, THROTTLED, 4},
    };
    // clang-format on
    for (auto& s : steps) {
        h.io.clock = s.clock;
        if (s.call == THROTTLED) present_throttled();
        else present_held();
        EXPECT_EQ(h.io.presents, s.presents) << "at " << s.clock;
    }
}
