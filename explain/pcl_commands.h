// PCL 5 escape sequences by their grammar: two-character ones, and
// parameterised ones (a parameter character, a group character, values
// with their parameter letters, a terminator) whose data blocks are passed
// over by their counts; a combined sequence goes on after the data of a
// lower-case parameter. Named where the printer's menus or the common PCL
// commands give them a name.
#pragma once
#include "explain/stream_state.h"

// p[0] is the escape byte.
command_match parse_pcl(const uint8_t* p, size_t n, bool at_end, stream_state& state);
// The values that follow the data of a lower-case parameter
// (state.pcl_resume_pc is set); no match when the sequence ended there.
command_match parse_pcl_resumed(const uint8_t* p, size_t n, bool at_end, stream_state& state);

// Consecutive records that read as one: font characteristics, the
// characters of a soft font, raster rows. True when `next` went into `into`.
bool merge_pcl(explain_record& into, const explain_record& next);
// Writes the words and fields of a record that gathered commands.
void finish_pcl(explain_record& record);

// A character or raster-row command read without a record of its own, to
// be counted into the record it joins: ESC * c # E, ESC ( s # W,
// ESC * b # W (or V, M, Y), with a plain number.
struct gathered_command {
    enum kind_t : uint8_t { characters, rows, row_control } kind = characters;
    char pc = 0, group = 0;   // of the sequence
    size_t length = 0;        // of the escape sequence, or of the resumed values
    uint64_t data_after = 0;  // data bytes behind it
    uint64_t items = 0;       // characters or rows it adds
    bool continues = false;   // a lower-case letter: the sequence goes on after the data
};
// True with `g` filled when p[0..n) begins with such a command, whole:
// from its escape byte, or, with `pc` set, from the values that resume a
// sequence of that parameter and group character.
bool read_gathered(const uint8_t* p, size_t n, char pc, char group, gathered_command& g);
