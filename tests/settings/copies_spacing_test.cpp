#include <gtest/gtest.h>

#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "printer/port.h"
#include "settings/copies_spacing.h"
#include "settings/printer_bytes.h"
#include "support/harness.h"
#include "ui/text_field.h"

namespace {

struct copies_spacing : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
    }
};

struct copies_case {
    emulation_mode mode;
    uint16_t copies;
    std::string sent;
};

struct spacing_case {
    emulation_mode mode;
    float lines_per_inch;
    std::string sent;
};

std::string kelm_spacing(int unit, int n) {
    return bytes({0x1B, 0x5B, 0x5C, 0x02, 0x00, unit & 0xFF, unit >> 8, 0x1B, 0x41, n, 0x1B, 0x32});
}

}  // namespace

TEST_F(copies_spacing, CopiesCommands) {
    const copies_case cases[] = {
        {MODE_KELM, 1, bytes({0x1B, 0x5B, 0x46, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01})},
        {MODE_KELM, 255, bytes({0x1B, 0x5B, 0x46, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF})},
        {MODE_KELM, 0, ""},
        {MODE_KELM, 256, ""},
        {MODE_KELM, 300, ""},
        {MODE_HP, 3, bytes({0x1B, 0x26, 0x6C, 0x33, 0x58})},
        {MODE_HP, 255, esc("&l255X")},
        {MODE_HP, 0, ""},
        {MODE_HP, 65535, ""},
    };
    std::string all;
    for (const copies_case& c : cases) {
        typed_input.input_number = c.copies;
        send_copies(c.mode);
        all += c.sent;
        EXPECT_EQ(h.port_bytes(), all) << "mode " << c.mode << ", " << c.copies << " copies";
    }
}

TEST_F(copies_spacing, LineSpacingCommands) {
    const spacing_case cases[] = {
        {MODE_KELM, 6.0f, kelm_spacing(1440, 240)},
        {MODE_KELM, 8.0f, kelm_spacing(1440, 180)},  // 180.5 is cut to 180
        {MODE_KELM, 5.0f, kelm_spacing(1200, 240)},  // 1440 / 5 = 288 is too large
        {MODE_KELM, 7.0f, kelm_spacing(1440, 206)},
        {MODE_KELM, 100.0f, kelm_spacing(1440, 14)},
        {MODE_KELM, 2000.0f, kelm_spacing(1440, 1)},
        {MODE_KELM, 3000.0f, ""},  // every unit rounds to 0
        {MODE_KELM, 0.1f, ""},     // every unit gives more than 255
        // A quotient whose low byte alone would lie in range is still too large.
        {MODE_KELM, 0.001f, ""},
        {MODE_KELM, 1e-9f, ""},
        {MODE_KELM, 0.0f, ""},
        {MODE_HP, 6.0f, esc("&l8.0000C")},
        {MODE_HP, 7.0f, esc("&l6.8571C")},
        {MODE_HP, 0.15f, esc("&l320.0000C")},
        {MODE_HP, 10000.0f, esc("&l0.0048C")},
        {MODE_HP, 0.1f, ""},      // 480 is beyond 336
        {MODE_HP, 20000.0f, ""},  // 0.0024 is below 0.004
        {MODE_HP, 1e-9f, ""},
        {MODE_HP, 0.0f, ""},
    };
    std::string all;
    for (const spacing_case& c : cases) {
        typed_input.input_real = c.lines_per_inch;
        send_line_spacing(c.mode);
        all += c.sent;
        EXPECT_EQ(h.port_bytes(), all) << "mode " << c.mode << ", " << c.lines_per_inch << " lines per inch";
    }
}
