// Left and top margins (window 34).
#pragma once

#include "commands/emulation_mode.h"

// action 1 (apply) sends page_settings.left_margin and page_settings.top_margin in `mode`
// (1 KELM, 2 HP) and commits them; action 2 (cancel) puts back the values of
// the last confirmation and sends nothing.
void send_margins(emulation_mode mode, int action);
