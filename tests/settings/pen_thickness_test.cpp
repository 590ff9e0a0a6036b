#include "settings/pen_thickness.h"
#include "app/port_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"
#include "printer/port.h"
#include "support/harness.h"
#include "ui/ids.h"
#include "ui/window_table.h"

TEST(PenThickness, InstructionOfEachItem) {
    const struct {
        int item;
        std::string sent;
        // clang-format off
    } cases[] = {
        {1, "PT 0.1;"}, {2, "PT 0.2;"}, {3, "PT 0.3;"}, {4, "PT 0.68;"}, {5, "PT 1.0;"},
        {0, ""},  {6, ""},  // no such item: nothing
    };
    // clang-format on
    for (const auto& c : cases) {
        harness h;
        h.use_output_file();
        open_printer_port(1);
        window_table[W_PEN].current = static_cast<uint8_t>(c.item);
        EXPECT_EQ(send_pen_thickness(), 0) << c.item;
        EXPECT_EQ(h.port_bytes(), c.sent) << c.item;
    }
}

TEST(PenThickness, FailedWriteShowsError102) {
    harness h;
    window_table[W_PEN].current = 4;
    h.io.press(KEY_ENTER);
    EXPECT_EQ(send_pen_thickness(), 1);
    EXPECT_EQ(h.io.bells, 1);
}
