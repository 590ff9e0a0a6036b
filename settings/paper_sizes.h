// The papers and envelopes of the forms: what each is called and what the
// printer is told of it.
#pragma once
#include <cstdint>

struct paper_size {
    const char* label;         // as the choice fields show it
    float length;              // inches, a paper fed lengthwise (0 for an envelope)
    float width;               // inches, the length fed through an envelope slot
    int kelm_lines;            // most KELM lines in its own slot before the spacing needs help
    int kelm_lines_slot;       // the same through the manual envelope slot
    const char* hp_code;       // the size of ESC&l#A
    uint16_t power_on_length;  // 3600 x (length in inches - 1), for the power-on defaults
};

constexpr int PAPER_COUNT = 5;     // the papers, first
constexpr int ENVELOPE_COUNT = 6;  // the envelopes after them
extern const paper_size paper_sizes[PAPER_COUNT + ENVELOPE_COUNT];
// The labels of paper_sizes, as the choice fields take them.
extern const char* const* const opt_paper_size;
