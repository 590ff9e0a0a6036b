// Page format and paper source and size (windows 8 and 9), and the state of
// the page settings: lines per page, margins and their committed copies.
#pragma once
#include <cstdint>

#include "commands/emulation_mode.h"
#include "settings/forms.h"

constexpr int ACTION_APPLY = 1;
constexpr int ACTION_CANCEL = 2;

struct page_state {
    uint16_t lines_per_page = 64;
    uint16_t saved_lines_per_page = 64;
    float left_margin = 0.0f;  // inches
    float top_margin = 0.0f;
    float saved_left_margin = 0.0f;
    float saved_top_margin = 0.0f;
    uint16_t saved_paper_size_memory[PAPER_SOURCES] = {0, 0, 0, 0, 5};
    // The paper source and size index of the last confirmation.
    uint16_t saved_paper_source = SOURCE_TRAY1;
    uint16_t saved_paper_size = 0;
};

extern page_state page_settings;

// Initial values for a new run.
void reset_page_state();
// After a mode switch and after the power-on defaults: paper source, size,
// the remembered sizes and the lines per page back to their initial values.
void reset_page_settings();
// action 1 (apply) sends the paper, and for window 8 the page format, of
// `form` (8 or 9) in `mode` (1 KELM, 2 HP) and commits it; action 2
// (cancel) puts back the values of the last confirmation and sends nothing.
void apply_paper_settings(int action, form_id form, emulation_mode mode);
