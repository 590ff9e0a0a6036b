// Readers of font file headers. Each checks the start of an open font file,
// takes the header facts into the entry and composes the entry's list line.
// They return 0 for a font of their kind and 1 for a file they reject; they
// never show anything.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fonts/font_entry.h"
#include "fonts/font_family.h"
#include "platform/byte_order.h"

// Replaces every 0x00 among the first n bytes with a blank.
void blank_nuls(char* buf, size_t n);

// Stores a composed line, cut to the line's 72 characters.
void set_font_line(font_line& line, const char* text);

// The reader of the family's row (1 for a family without one). The handle
// stands at the start of the file (a file just opened).
int parse_font_header(font_family family, int handle, font_entry& entry, font_line& line);

int read_kelm_header(int handle, font_entry& entry, font_line& line);
int read_pcl_header(int handle, font_entry& entry, font_line& line);
// Only the full name is taken; the entry's numbers are left alone.
int read_type1_name(int handle, font_entry& entry, font_line& line);
