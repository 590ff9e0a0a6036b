// Left and top margins (window 34).
#pragma once

// action 1 (apply) sends page_settings.left_margin and page_settings.top_margin in `mode`
// (1 KELM, 2 HP) and commits them; action 2 (cancel) puts back the values of
// the last confirmation and sends nothing.
void send_margins(int mode, int action);
