// The KELM commands the program sends, and the counted KELM commands by
// their shape: ESC [ letter with a byte count, ESC = with a byte count
// (font IDs, deletion and soft-font downloads), ESC I, ESC A and ESC 2.
#pragma once
#include "explain/stream_state.h"

// ESC [ X count ... and ESC = count "1" ...: so shaped in any mode.
command_match parse_kelm_counted(const uint8_t* p, size_t n, bool at_end, stream_state& state);
// ESC I n, ESC A n and ESC 2, which only KELM mode reads so.
command_match parse_kelm_short(const uint8_t* p, size_t n, bool at_end, stream_state& state);
