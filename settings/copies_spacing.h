// Number of copies (window 14) and line spacing (window 15).
#pragma once

// Sends the copies command for typed_input.input_number in `mode` (1 KELM, 2 HP);
// nothing for 0 or more than 255 copies.
void send_copies(int mode);
// Sends the line-spacing command for typed_input.input_real lines per inch;
// nothing when no command can carry that spacing.
void send_line_spacing(int mode);
