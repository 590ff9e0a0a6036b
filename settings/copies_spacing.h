// Number of copies (window 14) and line spacing (window 15).
#pragma once

#include "commands/emulation_mode.h"

// Sends the copies command for typed_input.input_number in `mode` (1 KELM, 2 HP);
// nothing for 0 or more than 255 copies.
void send_copies(emulation_mode mode);
// Sends the line-spacing command for typed_input.input_real lines per inch;
// nothing when no command can carry that spacing.
void send_line_spacing(emulation_mode mode);
