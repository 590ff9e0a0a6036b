#include "settings/margins.h"

#include <cstdint>
#include <cstdio>

#include "commands/emulation_mode.h"
#include "printer/port.h"
#include "settings/page_format.h"

namespace {

constexpr uint8_t ESC = 0x1B;

void write_command(const char* format, unsigned value) {
    char buf[24];
    int len = std::snprintf(buf, sizeof buf, format, ESC, value);
    printer_write(buf, static_cast<size_t>(len));
}

// Inches beyond the printer's unprintable edge, in `units` per inch.
unsigned beyond(float inches, double edge, int units) {
    return inches > edge ? static_cast<unsigned>((inches - edge) * units) : 0;
}

}  // namespace

void send_margins(emulation_mode mode, int action) {
    if (action == ACTION_CANCEL) {
        page_settings.left_margin = page_settings.saved_left_margin;
        page_settings.top_margin = page_settings.saved_top_margin;
        return;
    }
    if (action != ACTION_APPLY) return;
    if (mode == MODE_KELM) {
        auto t = static_cast<uint16_t>(beyond(page_settings.top_margin, 0.1666, 1440));
        auto l = static_cast<uint16_t>(beyond(page_settings.left_margin, 0.25, 1440));
        auto hi = [](uint16_t v) { return static_cast<uint8_t>(v >> 8); };
        auto lo = [](uint16_t v) { return static_cast<uint8_t>(v & 0xFF); };
        const uint8_t bytes[12] = {ESC, '[', 'S', 0x06, 0x00, hi(t), lo(t), 0x00, 0x00, hi(l), lo(l), 0x00};
        printer_write(bytes, sizeof bytes);
    } else if (mode == MODE_HP) {
        write_command("%c&l%uC", 1);
        write_command("%c&k%uH", 1);
        write_command("%c&a%uL", beyond(page_settings.left_margin, 0.1666, 120));
        write_command("%c&l%uE",
                      page_settings.top_margin > 0 ? static_cast<unsigned>(page_settings.top_margin * 48.0) : 0);
        write_command("%c&l%uC", 8);
        write_command("%c&k%uH", 12);
    }
    page_settings.saved_left_margin = page_settings.left_margin;
    page_settings.saved_top_margin = page_settings.top_margin;
}
