// The three forms a Type 1 font file comes in: segmented binary (PFB),
// hexadecimal text (PFA) and raw binary (PFB bytes without the segment
// headers). A text or raw file is laid out as the segments of the PFB it
// stands for: clear text, the encrypted part, and the trailer of zeros.
#pragma once
#include <cstddef>
#include <cstdint>

enum class type1_form { none, segmented, text, raw };

// The blanks that may stand between "eexec" and the encrypted part (whose
// first byte is never one) and between the text form's digits.
constexpr bool type1_blank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr bool type1_hex_digit(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The form a file's first bytes show: segmented when it begins with the
// segment marker 0x80; text for "%!PS-AdobeFont" or "%!FontType1" (text
// and raw look alike until the encrypted part; type1_layout_of tells them
// apart).
type1_form type1_form_of_start(const uint8_t* head, size_t n);

// Where the parts of a text or raw file lie: [0, data_start) clear text,
// [data_start, trailer_start) the encrypted part, from trailer_start on
// the trailer. form is text or raw.
struct type1_layout {
    type1_form form = type1_form::text;
    int64_t data_start = 0;
    int64_t trailer_start = 0;
};

// The zeros a trailer holds by convention.
constexpr int TYPE1_TRAILER_ZEROS = 512;

// Lays out the file of `length` bytes; the handle's position is left
// anywhere. Without "eexec" the whole file is clear text; without
// "cleartomark" after it there is no trailer. False when the file cannot
// be read.
bool type1_layout_of(int handle, int64_t length, type1_layout& layout);

// The same over bytes in memory: `tail` holds the file's last bytes, from
// `tail_at` on; `data_start` has been found.
int64_t type1_trailer_start(type1_form form, const uint8_t* tail, size_t n, int64_t tail_at, int64_t data_start);
