// HP PCL soft font files: the font header command ESC ) s <n> W and its
// descriptor, numbers big-endian.
#include <cstdio>
#include <cstring>

#include "fonts/font_headers.h"
#include "platform/files.h"

int read_pcl_header(int handle, font_entry& entry, font_line& line) {
    // One read holds the command (ESC ) s, at most 65 bytes up to the W)
    // and the 64-byte descriptor behind it.
    constexpr long COMMAND_LEN = 65, DESCRIPTOR_LEN = 64;
    uint8_t head[3 + COMMAND_LEN + DESCRIPTOR_LEN];
    const long got = file_read(handle, head, sizeof head);
    if (got < 3 + COMMAND_LEN) return 1;
    if (head[0] != 0x1B || head[1] != ')' || head[2] != 's') return 1;
    const uint8_t* command = head + 3;
    const void* w = std::memchr(command, 'W', COMMAND_LEN);
    if (!w) return 1;
    const long descriptor_at = 3 + (static_cast<const uint8_t*>(w) - command) + 1;
    if (got < descriptor_at + DESCRIPTOR_LEN) return 1;
    const uint8_t* d = head + descriptor_at;

    const uint8_t orientation = d[12];
    const uint8_t spacing = d[13];
    const uint16_t symbol_set = read_be16(d + 14);
    const uint16_t pitch_quarter_dots = read_be16(d + 16);
    const uint16_t height_quarter_dots = read_be16(d + 18);

    char typeface[17];
    std::memcpy(typeface, d + 48, 16);
    typeface[16] = '\0';

    float pitch = 0;
    char pitch_text[6] = "  PS ";
    if (spacing == 0) {
        if (pitch_quarter_dots != 0) pitch = static_cast<float>(300.0 / (pitch_quarter_dots / 4.0 + d[40] / 1024.0));
        char buf[48];
        std::snprintf(buf, sizeof buf, "%5.2f", static_cast<double>(pitch));
        std::memcpy(pitch_text, buf, 5);
    }
    const float point_size = static_cast<float>((height_quarter_dots / 4.0 + d[41] / 1024.0) * 72.0 / 300.0);

    char text[160];
    std::snprintf(text, sizeof text, " _____ %16s  %5s  %5.2f  %4u%c   %5s     %d    %s", typeface, pitch_text,
                  static_cast<double>(point_size), static_cast<unsigned>(symbol_set / 32), symbol_set % 32 + 64,
                  d[23] ? " ITAL" : " NORM", static_cast<int>(static_cast<int8_t>(d[24])),
                  orientation ? " LAND" : " PORT");
    set_font_line(line, text);

    entry.spacing = spacing;
    entry.code_page = symbol_set;
    entry.orientation = orientation;
    entry.pitch = pitch;
    entry.point_size = point_size;
    entry.style = d[23];
    entry.weight = static_cast<int8_t>(d[24]);
    entry.typeface = d[25];
    return 0;
}
