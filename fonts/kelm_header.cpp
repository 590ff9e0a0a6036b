// KELM font files (*.dlf): a KELM font download command, header first.
#include <cstdio>
#include <cstring>

#include "fonts/font_headers.h"
#include "platform/files.h"

namespace {

constexpr int FORMAT_FULL = 0x01;
constexpr int FORMAT_REFERENCED = 0x0A;
constexpr int TYPEFACE_LEN = 24;

}  // namespace

int read_kelm_header(int handle, font_entry& entry, font_line& line) {
    // Offsets below are from the start of the file.
    // One read takes the longest header; a referenced one is 44 bytes.
    uint8_t b[64] = {};
    long got = file_read(handle, b, sizeof b);
    if (got < 6) return 1;
    if (b[0] != 0x1B || b[1] != '=' || b[4] != '1') return 1;
    const int format = b[5];
    if (format != FORMAT_FULL && format != FORMAT_REFERENCED) return 1;
    const bool full = format == FORMAT_FULL;
    if (!full) std::memset(b + 44, 0, sizeof b - 44);
    if (got - 6 < (full ? 34 : 14)) return 1;
    if (b[6] != (full ? 0x00 : 0x01)) return 1;

    const uint8_t flags = b[7];
    const uint16_t code_page = read_be16(b + 8);
    const uint16_t font_number = read_be16(b + 10);
    const uint32_t pitch_value = full ? read_be32(b + 32) : read_be32(b + 16);
    const uint32_t point_value = full ? read_be32(b + 12) : read_be32(b + 16);

    // The byte count of the command gives the length of the name.
    int count = read_le16(b + 2);
    int len = count < TYPEFACE_LEN ? TYPEFACE_LEN : count - TYPEFACE_LEN;
    if (len > TYPEFACE_LEN) len = TYPEFACE_LEN;
    char typeface[TYPEFACE_LEN + 1];
    std::memset(typeface, ' ', TYPEFACE_LEN);
    typeface[TYPEFACE_LEN] = '\0';
    const uint8_t* name = b + (full ? 40 : 20);
    for (int i = 0; i < len; ++i) typeface[i] = name[i] < 0x20 ? ' ' : static_cast<char>(name[i]);

    // The pitch column is five characters wide whatever the value.
    char pitch[6] = "     ";
    if (flags & 0x01) {
        if (pitch_value != 0) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%5.1f", 72000.0 / pitch_value);
            std::memcpy(pitch, buf, 5);
        }
    } else {
        std::memcpy(pitch, flags & 0x02 ? "  PS " : " TYPO", 5);
    }

    char text[160];
    if (full) {
        int suffix = b[36] >> 4;
        std::snprintf(text, sizeof text, " _____ %24s  %s%8.1f    %u   %7s   %5u%c", typeface, pitch,
                      point_value / 100.0, static_cast<unsigned>(b[38]), b[37] == 1 ? " ITAL " : " NORM ",
                      static_cast<unsigned>(code_page), suffix ? 64 + suffix : ' ');
    } else {
        std::snprintf(text, sizeof text, " _____ %24s  %s%8.1f    %-11s   %5u", typeface, pitch, point_value / 100.0,
                      "Referenced", static_cast<unsigned>(code_page));
    }
    set_font_line(line, text);

    entry.font_number = font_number;
    entry.code_page = code_page;
    entry.spacing = flags;
    entry.size_value = full ? ((flags & 0x01) ? pitch_value : point_value) : point_value;
    return 0;
}
