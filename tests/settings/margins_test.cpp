#include <gtest/gtest.h>

#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "printer/port.h"
#include "settings/margins.h"
#include "settings/page_format.h"
#include "settings/printer_bytes.h"
#include "support/harness.h"

namespace {

struct margin_fixture : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
    }
};

struct margin_case {
    emulation_mode mode;
    float left, top;
    std::string sent;
};

std::string kelm_margins(int top, int left) {
    return bytes({0x1B, '[', 'S', 0x06, 0x00, top >> 8, top & 0xFF, 0x00, 0x00, left >> 8, left & 0xFF, 0x00});
}

std::string hp_margins(const std::string& left, const std::string& top) {
    return esc("&l1C") + esc("&k1H") + esc("&a" + left) + esc("&l" + top) + esc("&l8C") + esc("&k12H");
}

}  // namespace

TEST_F(margin_fixture, Commands) {
    const margin_case cases[] = {
        {MODE_KELM, 0.0f, 0.0f, kelm_margins(0, 0)},      {MODE_KELM, 0.25f, 0.1666f, kelm_margins(0, 0)},
        {MODE_KELM, 1.0f, 0.5f, kelm_margins(480, 1080)}, {MODE_KELM, 13.0f, 13.0f, kelm_margins(18480, 18360)},
        {MODE_HP, 0.1f, 0.0f, hp_margins("0L", "0E")},    {MODE_HP, 0.1666f, 0.1f, hp_margins("0L", "4E")},
        {MODE_HP, 1.0f, 0.5f, hp_margins("100L", "24E")}, {MODE_HP, 13.0f, 13.0f, hp_margins("1540L", "624E")},
    };
    std::string all;
    for (const margin_case& c : cases) {
        page_settings.left_margin = c.left;
        page_settings.top_margin = c.top;
        send_margins(c.mode, ACTION_APPLY);
        all += c.sent;
        EXPECT_EQ(h.port_bytes(), all) << "mode " << c.mode << ", left " << c.left << ", top " << c.top;
        EXPECT_EQ(page_settings.saved_left_margin, c.left);
        EXPECT_EQ(page_settings.saved_top_margin, c.top);
    }
}

TEST_F(margin_fixture, CancelRestoresTheLastConfirmedValuesAndSendsNothing) {
    page_settings.left_margin = 1.0f;
    page_settings.top_margin = 0.5f;
    send_margins(MODE_KELM, ACTION_APPLY);
    std::string confirmed = h.port_bytes();
    page_settings.left_margin = 2.5f;
    page_settings.top_margin = 3.0f;
    send_margins(MODE_KELM, ACTION_CANCEL);
    EXPECT_EQ(page_settings.left_margin, 1.0f);
    EXPECT_EQ(page_settings.top_margin, 0.5f);
    EXPECT_EQ(h.port_bytes(), confirmed);
}
