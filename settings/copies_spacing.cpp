#include "settings/copies_spacing.h"

#include <cstdint>
#include <cstdio>

#include "commands/emulation_mode.h"
#include "printer/port.h"
#include "ui/text_field.h"

namespace {
constexpr uint8_t ESC = 0x1B;
// KELM spacing units per inch, finest first.
constexpr int kelm_units[] = {1440, 1200, 720, 300, 240, 216, 180, 144, 120, 96, 72, 48};
}  // namespace

void send_copies(emulation_mode mode) {
    unsigned n = typed_input.input_number;
    if (n < 1 || n > 255) return;
    if (mode == MODE_KELM) {
        const uint8_t bytes[10] = {ESC, '[', 'F', 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, static_cast<uint8_t>(n)};
        printer_write(bytes, sizeof bytes);
    } else if (mode == MODE_HP) {
        char buf[16];
        int len = std::snprintf(buf, sizeof buf, "%c&l%uX", ESC, n);
        printer_write(buf, static_cast<size_t>(len));
    }
}

void send_line_spacing(emulation_mode mode) {
    float v = typed_input.input_real;
    if (v == 0.0f) return;
    if (mode == MODE_KELM) {
        for (int u : kelm_units) {
            // The quotient is tested before it is narrowed, so a tiny
            // spacing cannot wrap into range.
            double q = u / static_cast<double>(v) + 0.5;
            if (!(q >= 1.0 && q < 256.0)) continue;
            auto n = static_cast<uint8_t>(q);
            auto lo = static_cast<uint8_t>(u & 0xFF), hi = static_cast<uint8_t>(u >> 8);
            const uint8_t bytes[12] = {ESC, 0x5B, 0x5C, 0x02, 0x00, lo, hi, ESC, 0x41, n, ESC, 0x32};
            printer_write(bytes, sizeof bytes);
            return;
        }
    } else if (mode == MODE_HP) {
        float m = 48.0f / v;
        if (!(m >= 0.004f && m <= 336.0f)) return;
        char buf[24];
        int len = std::snprintf(buf, sizeof buf, "%c&l%6.4fC", ESC, static_cast<double>(m));
        printer_write(buf, static_cast<size_t>(len));
    }
}
