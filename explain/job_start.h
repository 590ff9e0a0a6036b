// What bytes of no known mode begin with: a PJL line, a PostScript job,
// HP-GL instructions, or else text.
#pragma once
#include "explain/stream_state.h"

// A PJL line is a record; a PostScript or HP-GL start is a match of no
// bytes that sets the mode; anything else is no match.
command_match parse_job_start(const uint8_t* p, size_t n, bool at_end, stream_state& state);
