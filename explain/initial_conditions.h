// ESC [ K, which the printer takes in every mode: the mode-switch
// sequences (with their PostScript part) and the power-on defaults commands.
#pragma once
#include "explain/stream_state.h"

command_match parse_initial_conditions(const uint8_t* p, size_t n, bool at_end, stream_state& state);
