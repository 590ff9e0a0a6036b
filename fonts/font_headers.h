// Readers of font file headers. Each checks the start of an open font file,
// takes the header facts into the entry and composes the entry's list line.
// They return 0 for a font of their kind and 1 for a file they reject; they
// never show anything.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fonts/font_list.h"

// Replaces every 0x00 among the first n bytes with a blank.
void blank_nuls(char* buf, size_t n);

inline uint16_t read_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint16_t read_be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t read_be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Stores a composed line, cut to the line's 72 characters.
void set_font_line(font_line& line, const char* text);

// The reader of the family: KELM, HP PCL or Type 1. Reads from the start.
int parse_font_header(int family, int handle, font_entry& entry, font_line& line);

int read_kelm_header(int handle, font_entry& entry, font_line& line);
int read_pcl_header(int handle, font_entry& entry, font_line& line);
// Only the full name is taken; the entry's numbers are left alone.
int read_type1_name(int handle, font_entry& entry, font_line& line);
