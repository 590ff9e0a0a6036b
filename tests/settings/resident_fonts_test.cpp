#include <gtest/gtest.h>

#include <cstring>

#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "printer/port.h"
#include "settings/font_cards.h"
#include "settings/printer_bytes.h"
#include "settings/resident_fonts.h"
#include "support/harness.h"

namespace {

struct resident_fonts : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
    }
    // What one selection sent.
    std::string sent_by(emulation_mode mode, int choice) {
        size_t before = h.port_bytes().size();
        send_font_selection(FONT_KIND_RESIDENT, mode, choice);
        return h.port_bytes().substr(before);
    }
};

std::string zeros(size_t n) { return std::string(n, '\0'); }

}  // namespace

TEST_F(resident_fonts, KelmChoicesSendEscIAndTheChoicePlus31) {
    for (int k = 1; k <= KELM_RESIDENT_FONTS; ++k)
        EXPECT_EQ(sent_by(MODE_KELM, k), bytes({0x1B, 0x49, k + 31})) << "choice " << k;
    EXPECT_EQ(sent_by(MODE_KELM, 1), bytes({0x1B, 0x49, 0x20}));
}

TEST_F(resident_fonts, HpChoicesSendTheir25Bytes) {
    const std::string sym[4] = {esc("(8U") + zeros(1), esc("(10U"), esc("(11U"), esc("(0N") + zeros(1)};
    const std::string font[3] = {esc("(s0p10.0h12v0s0b3T") + zeros(1), esc("(s0p10.0h12v0s3b3T") + zeros(1),
                                 esc("(s0p16.7h8.5v0s0b3T")};
    for (int k = 1; k <= HP_RESIDENT_FONTS; ++k) {
        std::string expected = sym[(k - 1) % 4] + font[(k - 1) / 4];
        ASSERT_EQ(expected.size(), 25u);
        EXPECT_EQ(sent_by(MODE_HP, k), expected) << "choice " << k;
    }
    EXPECT_EQ(sent_by(MODE_HP, 1), bytes({0x1B, 0x28, 0x38, 0x55, 0x00}) + esc("(s0p10.0h12v0s0b3T") + zeros(1));
    // Choice 9's font part fills the block: no trailing 0x00.
    EXPECT_EQ(sent_by(MODE_HP, 9), esc("(8U") + zeros(1) + esc("(s0p16.7h8.5v0s0b3T"));
}

TEST_F(resident_fonts, ChoicesOutsideTheMenuSendNothing) {
    const struct {
        emulation_mode mode;
        int choice;
        // clang-format off
    } cases[] = {{MODE_KELM, 0}, {MODE_KELM, KELM_RESIDENT_FONTS + 1}, {MODE_HP, 0}, {MODE_HP, HP_RESIDENT_FONTS + 1},
                 {MODE_HP, -1}};
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(send_font_selection(FONT_KIND_RESIDENT, c.mode, c.choice), 1);
        EXPECT_EQ(h.port_bytes(), "") << "mode " << c.mode << ", choice " << c.choice;
    }
}

TEST_F(resident_fonts, MenuLinesAreAll38Characters) {
    for (const char* t : kelm_resident_fonts) EXPECT_EQ(std::strlen(t), 38u) << '"' << t << '"';
    for (const char* t : hp_resident_fonts) EXPECT_EQ(std::strlen(t), 38u) << '"' << t << '"';
}
