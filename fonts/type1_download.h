// Sending marked Type 1 fonts to a PostScript printer as permanent fonts:
// each file goes out in an exit-server job, its binary segments as
// hexadecimal text, and ends with the end-of-job byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "fonts/download_progress.h"

constexpr int TYPE1_BLOCK = 1024;  // bytes a segment takes at a time
constexpr int TYPE1_READ_AHEAD = 65536;
constexpr int TYPE1_GATHER_BLOCKS = 16;  // binary blocks one write takes at most
// A write taking longer than this keeps the next one to a single block.
constexpr uint64_t TYPE1_QUICK_WRITE_MS = 10;
constexpr uint8_t END_OF_JOB = 0x04;

// An open font file and how far its segments have taken it. The file is
// read ahead in large reads; each text block goes out from the read-ahead
// buffer, without another copy. The hexadecimal of binary blocks is
// gathered into one write while the port takes the writes quickly; a slow
// port gets one block per write.
struct type1_file {
    int handle = -1;
    int64_t position = 0;  // bytes the segments have taken
    int64_t length = 0;
    int shown_percent = -1;  // last percent written in the box
    uint8_t ahead[TYPE1_READ_AHEAD];
    size_t ahead_at = 0, ahead_end = 0;  // the bytes read but not yet taken
    char hex[2 * TYPE1_GATHER_BLOCKS * TYPE1_BLOCK];
    size_t hex_used = 0;  // gathered, not yet written
    int hex_blocks = 0;
    int gather_limit = 1;  // blocks the next write may take
};

// The next n (at most TYPE1_READ_AHEAD) bytes of the file, or nullptr when
// fewer remain. Valid until the next call.
const uint8_t* type1_take(type1_file& file, size_t n);
// True when every byte of the file has been taken.
bool type1_at_end(type1_file& file);

// Sends every marked font of the Type 1 list and remembers each that went
// out whole. 0 when the list is empty or the fonts were sent (a font that
// cannot be opened is skipped), 110 when nothing was marked (after error
// 110; the marks stay). Clears the marks otherwise.
int download_type1_fonts();

// Sends one font: the exit-server prologue, its segments and the end-of-job
// byte. A text or raw font goes as the PFB it stands for would. Shows
// nothing itself. 0 once the printer has taken the whole file, 1 when it
// could not be opened (nothing sent), 2 when the font was cut short or not
// taken (also when a write of this download had already failed: then
// nothing is sent), DOWNLOAD_STOPPED when the user stopped it (the
// end-of-job byte still goes, unless what the printer has not taken is
// dropped).
int download_type1_file(const std::string& path);

// The prologue that makes the next job's definitions permanent, its final
// 0x00 byte included.
std::string exitserver_prologue();

// Sends the next segment of the file: 1 or 2 (its type) after it went out,
// 3 at the end segment, -1 on a bad header, a short read or a failed write,
// -2 when the user stopped it after a block. Every block taken has been
// written (or its write failed) when it returns; the percent follows the
// blocks written.
int send_type1_segment(type1_file& file);

// Sends a part of the file: `remaining` bytes (TYPE1_TO_END: up to the end
// of the file) as clear text (1), binary in hexadecimal (2), or the
// hexadecimal text of a text-form file (4) in upper case without its line
// ends. Returns as send_type1_segment does.
constexpr int64_t TYPE1_TO_END = -1;
int send_type1_part(type1_file& file, int type, int64_t remaining);

// The full name a Type 1 list line shows, without its trailing blanks.
std::string type1_font_name(const char* line);

// Sends 0x04 until the printer takes it. Escape in the error box gives the
// byte up (1); any other key tries again. 0 when it was written.
int send_end_of_job();
