#include "settings/resident_fonts.h"

#include "commands/emulation_mode.h"
#include "printer/port.h"

// clang-format off
const char* const kelm_resident_fonts[KELM_RESIDENT_FONTS] = {
    " Courier 10,             Code page 437",
    " Courier 12,             Code page 437",
    " Courier 17.1,           Code page 437",
    " Boldface PS,            Code page 437",
    " Courier 10,             Code page 850",
    " Courier 12,             Code page 850",
    " Courier 17.1,           Code page 850",
    " Boldface PS,            Code page 850",
    " Courier 10 Bold,        Code page 437",
    " Courier 10 Bold,        Code page 850",
};
// clang-format on

// clang-format off
const char* const hp_resident_fonts[HP_RESIDENT_FONTS] = {
    " Courier 10,            Symbol Set  8U",
    " Courier 10,            Symbol Set 10U",
    " Courier 10,            Symbol Set 11U",
    " Courier 10,            Symbol Set  0N",
    " Courier 10 Bold,       Symbol Set  8U",
    " Courier 10 Bold,       Symbol Set 10U",
    " Courier 10 Bold,       Symbol Set 11U",
    " Courier 10 Bold,       Symbol Set  0N",
    " Courier 16.7,          Symbol Set  8U",
    " Courier 16.7,          Symbol Set 10U",
    " Courier 16.7,          Symbol Set 11U",
    " Courier 16.7,          Symbol Set  0N",
};
// clang-format on

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr int SYMBOL_PART = 5;

// The 25 bytes that select an HP resident font: the symbol set, 0x00-filled
// to 5 bytes, then the font command, 0x00-filled.
struct hp_command {
    uint8_t bytes[HP_RESIDENT_COMMAND_LEN] = {};
    // ESC and `symbol_set` in the first 5 bytes, then ESC and `font`; the
    // rest stays 0x00.
    constexpr hp_command(const char* symbol_set, const char* font) {
        int i = 0;
        bytes[i++] = ESC;
        while (*symbol_set) bytes[i++] = static_cast<uint8_t>(*symbol_set++);
        i = SYMBOL_PART;
        bytes[i++] = ESC;
        while (*font) bytes[i++] = static_cast<uint8_t>(*font++);
    }
};

constexpr const char* COURIER_10 = "(s0p10.0h12v0s0b3T";
constexpr const char* COURIER_10_BOLD = "(s0p10.0h12v0s3b3T";
constexpr const char* COURIER_16_7 = "(s0p16.7h8.5v0s0b3T";

constexpr hp_command commands[HP_RESIDENT_FONTS] = {
    {"(8U", COURIER_10},      {"(10U", COURIER_10},      {"(11U", COURIER_10},      {"(0N", COURIER_10},
    {"(8U", COURIER_10_BOLD}, {"(10U", COURIER_10_BOLD}, {"(11U", COURIER_10_BOLD}, {"(0N", COURIER_10_BOLD},
    {"(8U", COURIER_16_7},    {"(10U", COURIER_16_7},    {"(11U", COURIER_16_7},    {"(0N", COURIER_16_7},
};

}  // namespace

int resident_font_count(emulation_mode mode) { return mode == MODE_KELM ? KELM_RESIDENT_FONTS : HP_RESIDENT_FONTS; }

int send_resident_font(emulation_mode mode, int choice) {
    if (choice < 1 || choice > resident_font_count(mode)) return 1;
    if (mode == MODE_KELM) {
        const uint8_t bytes[3] = {ESC, 0x49, static_cast<uint8_t>(choice + 31)};
        return printer_write(bytes, sizeof bytes);
    }
    return printer_write(commands[choice - 1].bytes, HP_RESIDENT_COMMAND_LEN);
}
