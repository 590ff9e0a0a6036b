// PCL 5 escape sequences by their grammar: two-character ones, and
// parameterised ones (a parameter character, a group character, values
// with their parameter letters, a terminator) whose data blocks are passed
// over by their counts; named where the printer's menus or the common PCL
// commands give them a name.
#pragma once
#include "explain/stream_state.h"

command_match parse_pcl(const uint8_t* p, size_t n, bool at_end, stream_state& state);

// Consecutive records that read as one: font characteristics, the
// characters of a soft font, raster rows. True when `next` went into `into`.
bool merge_pcl(explain_record& into, const explain_record& next);
// Writes the words and fields of a record that gathered commands.
void finish_pcl(explain_record& record);
