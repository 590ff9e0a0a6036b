// Shared by the font header fuzz targets: the input becomes an in-memory
// file and goes through one reader, which must stay inside its buffers and
// leave a terminated line of at most 72 characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "fonts/font_headers.h"
#include "fuzz/memory_file.h"

inline int fuzz_font_reader(font_family family, const uint8_t* data, size_t size) {
    static const int fd = memfd_create("font", 0);
    if (!load_memory_file(fd, data, size)) return 0;
    font_entry entry;
    font_line line;
    std::memset(line.text, 0x7F, sizeof line.text);
    if (parse_font_header(family, fd, entry, line) == 0) {
        if (strnlen(line.text, sizeof line.text) > FONT_LINE_LEN) __builtin_trap();
        if (family == FAMILY_TYPE1 && strnlen(line.text, sizeof line.text) != FONT_LINE_LEN) __builtin_trap();
    }
    return 0;
}
