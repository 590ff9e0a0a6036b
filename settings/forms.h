// The value fields of the nine settings forms, their initial values and
// the rules between fields (paper source and size, font source and
// position).
#pragma once
#include <cstdint>

#include "ui/ids.h"
#include "ui/window_table.h"

constexpr int PAPER_SOURCES = 5;
constexpr int SOURCE_MANUAL_PAPER = 0;
constexpr int SOURCE_TRAY1 = 1;
constexpr int SOURCE_TRAY2 = 2;
constexpr int SOURCE_ENVELOPE_FEEDER = 3;
constexpr int SOURCE_MANUAL_ENVELOPE = 4;

// The variables behind the numeric fields that no settings module owns, and
// the paper size last chosen for each paper source.
struct form_state {
    uint16_t paper_size_memory[PAPER_SOURCES] = {0, 0, 0, 0, 5};
    uint16_t ps_wait_timeout = 40;
    uint16_t ps_manual_feed_timeout = 60;
    uint16_t ps_job_timeout = 14;
    uint16_t idle_font1_vsize = 10;
    uint16_t idle_font1_hsize = 10;
    uint16_t idle_font2_vsize = 10;
    uint16_t idle_font2_hsize = 10;
};

extern form_state form_variables;

// Puts every field array and the variables above back to their initial
// values and points form_table at the arrays and the forms' rules.
void reset_form_fields();
// A field of a form as a first start has it: its initial value and limit.
const field_def& initial_field(form_id form, int field);
void draw_infinite_marks();

// The paper-source field of windows 8 and 9; the paper-size field follows it.
inline int paper_source_field(form_id form) { return form == FORM_PAGE_FORMAT ? 1 : 0; }
// Gives a paper-size field the list of sizes that `source` offers.
void set_paper_size_list(field_def& size, int source);
