#include "fonts/font_headers.h"

#include <cstring>

#include "fonts/family_traits.h"
#include "platform/files.h"

void blank_nuls(char* buf, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (buf[i] == '\0') buf[i] = ' ';
}

void set_font_line(font_line& line, const char* text) {
    size_t n = strnlen(text, FONT_LINE_LEN);
    std::memcpy(line.text, text, n);
    line.text[n] = '\0';
}

int parse_font_header(font_family family, int handle, font_entry& entry, font_line& line) {
    const auto reader = family_row(family).read_header;
    return reader ? reader(handle, entry, line) : 1;
}
