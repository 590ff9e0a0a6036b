// ESC [ K, which the printer takes in every mode: the mode-switch
// sequences (with their PostScript part) and the power-on defaults commands.
#pragma once
#include "explain/stream_state.h"

command_match parse_initial_conditions(const uint8_t* p, size_t n, bool at_end, stream_state& state);

// The printer's state after a switch to `language`: what the old mode knew
// is gone.
void enter_mode(stream_state& state, explain_language language);
