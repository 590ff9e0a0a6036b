// PostScript defaults (window 23) and the fonts for idle-time scan
// conversion (window 24), sent as PostScript jobs that leave the server loop.
#pragma once
#include <cstdint>

// The committed values of the numeric fields of windows 23 and 24; the
// choice fields keep theirs in their own `saved`.
struct postscript_defaults_state {
    uint16_t saved_wait_timeout = 40;
    uint16_t saved_manual_feed_timeout = 60;
    uint16_t saved_job_timeout = 14;
    uint16_t saved_font1_vsize = 10;
    uint16_t saved_font1_hsize = 10;
    uint16_t saved_font2_vsize = 10;
    uint16_t saved_font2_hsize = 10;
};

extern postscript_defaults_state postscript_defaults;

void reset_postscript_defaults_state();

// action 1 (apply) sends the start page, tray switching, jam recovery and
// timeout job and commits window 23; action 2 (cancel) puts back the values
// of the last commit and sends nothing. Returns 0, or 1 when a write failed
// (error 102 shown; the rest was still written and the values committed).
int send_postscript_defaults(int action);
// The same for the idle-time fonts of window 24.
int send_idle_fonts(int action);
