// Escape sequences that terminals send for keys, read into key codes
// (platform/keys.h). One table serves both the terminal library, which is
// taught every variant, and the reader of sequences it did not know.
#pragma once
#include <cstddef>
#include <string_view>

// Table values that are not key codes.
constexpr int SEQUENCE_NO_KEY = -1;       // a known key that does nothing here
constexpr int SEQUENCE_PASTE_START = -2;  // bracketed paste begins
constexpr int SEQUENCE_PASTE_END = -3;    // bracketed paste ends

struct key_variant {
    const char* bytes;
    int key;  // a key code or one of the values above
};

extern const key_variant key_variants[];
extern const size_t key_variant_count;

enum sequence_status {
    SEQUENCE_COMPLETE,  // `key` holds the table value (SEQUENCE_NO_KEY for an unknown sequence)
    SEQUENCE_PARTIAL,   // more bytes could still complete it
};

struct sequence_read {
    sequence_status status;
    int key;
    size_t length;  // bytes taken from the start
};

// Reads the sequence at the start of `bytes`, which begins with ESC. A lone
// ESC followed by another ESC is the Esc key; ESC and any other single
// character (Alt+letter), mouse reports and unknown or modified CSI and
// SS3 sequences are taken whole and do nothing.
sequence_read read_escape_sequence(std::string_view bytes);
