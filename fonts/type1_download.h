// Sending marked Type 1 fonts to a PostScript printer as permanent fonts:
// each file goes out in an exit-server job, its binary segments as
// hexadecimal text, and ends with the end-of-job byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "fonts/download_progress.h"

constexpr int TYPE1_BLOCK = 1024;  // bytes read at a time from a font file
constexpr uint8_t END_OF_JOB = 0x04;

// An open font file and how far it has been read.
struct type1_file {
    int handle = -1;
    int64_t position = 0;  // bytes read so far
    int64_t length = 0;
    int shown_percent = -1;  // last percent written in the box
};

// Sends every marked font of the Type 1 list and remembers each that went
// out whole. 0 when the list is empty or the fonts were sent (a font that
// cannot be opened is skipped), 110 when nothing was marked (after error
// 110; the marks stay). Clears the marks otherwise.
int download_type1_fonts();

// Sends one font: the exit-server prologue, its segments and the end-of-job
// byte. Shows nothing itself. 0 when the whole file went out, 1 when it could
// not be opened (nothing sent), 2 when the font was cut short.
int download_type1_file(const std::string& path);

// The prologue that makes the next job's definitions permanent, its final
// 0x00 byte included.
std::string exitserver_prologue();

// Sends the next segment of the file: 1 or 2 (its type) after it went out,
// 3 at the end segment, -1 on a bad header, a short read or a failed write.
int send_type1_segment(type1_file& file);

// Writes n bytes as they are (type 1) or as 2n upper-case hexadecimal
// characters (type 2), one write per 1024 bytes. n, or -1 when a write failed.
long send_segment_data(int type, const uint8_t* bytes, size_t n);

// The full name a Type 1 list line shows, without its trailing blanks.
std::string type1_font_name(const char* line);

// '0' to '9', 'A' to 'F' for 0 to 15.
char hex_digit(int value);

// Sends 0x04 until the printer takes it. Escape in the error box gives the
// byte up (1); any other key tries again. 0 when it was written.
int send_end_of_job();

