#include "settings/forms.h"

#include <cstddef>
#include <vector>

#include "commands/emulation_mode.h"
#include "platform/screen.h"
#include "settings/form_options.h"
#include "settings/page_format.h"
#include "settings/resident_fonts.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/form_fields.h"
#include "ui/ids.h"
#include "ui/video.h"

form_state form_variables;

namespace {

void* options(const char* const* list) { return const_cast<void*>(static_cast<const void*>(list)); }

field_def choice(uint16_t col, uint16_t row, uint16_t value, uint16_t limit, const char* const* list) {
    return {col, row, FIELD_CHOICE, value, limit, value, options(list)};
}
template <size_t N>
constexpr uint16_t option_count(const coded_option (&)[N]) {
    return static_cast<uint16_t>(N);
}
field_def whole(uint16_t col, uint16_t row, uint16_t width, uint16_t high, uint16_t low, uint16_t* var) {
    return {col, row, FIELD_UNSIGNED, width, high, low, var};
}
field_def real(uint16_t col, uint16_t row, uint16_t width, uint16_t high, uint16_t low, float* var) {
    return {col, row, FIELD_REAL, width, high, low, var};
}

// The fields of each form, where form_table points; as many as its
// form_defs row has, and its window shows that many.
std::vector<field_def> field_arrays[WINDOW_COUNT];

struct form_def {
    form_id form;
    std::vector<field_def> initial;
};

// The paper-size fields of windows 8 and 9 start with the five papers that
// Tray 1 offers, so a tray can never be given an envelope (the paper tables
// have five entries).
std::vector<form_def> form_defs() {
    const char* const* envelopes = &opt_paper_size[PAPER_COUNT];
    return {
        {FORM_PAGE_FORMAT,
         {whole(20, 2, 4, 99, 10, &page_settings.lines_per_page), choice(18, 4, 1, 5, opt_paper_source),
          choice(18, 5, 0, 5, opt_paper_size)}},
        {FORM_PAPER, {choice(18, 2, 1, 5, opt_paper_source), choice(18, 4, 0, 5, opt_paper_size)}},
        {FORM_KELM_DEFAULTS,
         {choice(30, 2, 0, 2, opt_page_coords), choice(30, 4, 0, 2, opt_off_on), choice(30, 6, 0, 2, opt_off_on),
          choice(30, 8, 1, 2, opt_one_two), choice(30, 10, 0, 2, opt_six_eight), choice(30, 12, 0, 2, opt_three_two),
          choice(30, 14, 0, 2, opt_stop_continue), choice(30, 16, 1, 4, opt_font_source),
          choice(30, 18, 0, 10, opt_numbers)}},
        {FORM_HP_DEFAULTS,
         {choice(27, 2, 50, 90, &opt_numbers[9]), choice(27, 4, SYMBOL_SETS - 1, SYMBOL_SETS, opt_symbol_set),
          choice(27, 6, 1, 4, opt_font_source), choice(27, 8, 0, 12, opt_numbers)}},
        {FORM_PLOTTER_DEFAULTS,
         {choice(29, 2, 0, 2, opt_off_on), choice(29, 4, 0, 2, opt_off_on), choice(29, 6, 0, 2, opt_off_on)}},
        {FORM_COMMON_DEFAULTS,
         {choice(27, 2, 0, 4, opt_modes), choice(36, 4, 0, 2, opt_honor_ignore),
          choice(26, 6, 0, 2, opt_tray_definition), choice(26, 8, 0, 2, opt_orientation),
          choice(26, 10, 1, 5, opt_paper_source), choice(41, 11, 0, 5, opt_paper_size),
          choice(41, 12, 0, 5, opt_paper_size), choice(41, 13, 0, 6, envelopes), choice(41, 14, 0, 5, opt_paper_size),
          choice(41, 15, 0, 6, envelopes)}},
        {FORM_PS_DEFAULTS,
         {choice(23, 2, 1, 2, opt_disabled_enabled), choice(23, 4, 0, 2, opt_disabled_enabled),
          choice(23, 6, 1, 2, opt_disabled_enabled), whole(19, 10, 8, 255, 14, &form_variables.ps_wait_timeout),
          whole(19, 11, 8, 255, 0, &form_variables.ps_manual_feed_timeout),
          whole(19, 12, 8, 32767, 14, &form_variables.ps_job_timeout)}},
        {FORM_IDLE_FONTS,
         {choice(13, 2, 0, option_count(idle_typefaces), opt_typeface),
          whole(26, 4, 4, 360, 6, &form_variables.idle_font1_vsize),
          whole(26, 5, 4, 360, 6, &form_variables.idle_font1_hsize),
          choice(26, 6, 0, option_count(idle_rotations), opt_rotation),
          choice(26, 7, 0, option_count(idle_char_ranges), opt_char_range),
          choice(13, 10, 4, option_count(idle_typefaces), opt_typeface),
          whole(26, 12, 4, 360, 6, &form_variables.idle_font2_vsize),
          whole(26, 13, 4, 360, 6, &form_variables.idle_font2_hsize),
          choice(26, 14, 0, option_count(idle_rotations), opt_rotation),
          choice(26, 15, 0, option_count(idle_char_ranges), opt_char_range)}},
        {FORM_MARGINS,
         {real(17, 1, 6, 13, 0, &page_settings.left_margin), real(17, 3, 6, 13, 0, &page_settings.top_margin)}},
    };
}

// The default font position runs up to a limit that depends on the source.
void font_position_rule(window_id w, int source_field, uint16_t resident_limit) {
    field_def* fields = form_table[w].fields;
    field_def& source = fields[source_field];
    field_def& position = fields[source_field + 1];
    uint16_t limit = source.value == 1 ? resident_limit : source.value == 0 ? 99 : 31;
    position.limit = limit;
    if (position.value >= limit) position.value = static_cast<uint16_t>(limit - 1);
    redraw_form(w);
}

void paper_rule(window_id w) {
    field_def* fields = form_table[w].fields;
    int src_index = paper_source_field(form_of(w));
    field_def& src = fields[src_index];
    field_def& size = fields[src_index + 1];
    int current = window_table[w].current;
    if (src.value >= PAPER_SOURCES) return;
    if (current == src_index) {
        set_paper_size_list(size, src.value);
        size.value = form_variables.paper_size_memory[src.value];
        if (size.value >= size.limit) size.value = 0;
        redraw_form(w);
    } else if (current == src_index + 1) {
        if (printer_mode.current_mode == MODE_HP && src.value == SOURCE_MANUAL_ENVELOPE && size.value < PAPER_COUNT) {
            size.value = size.value == 0 ? PAPER_COUNT : PAPER_COUNT + ENVELOPE_COUNT - 1;
            draw_fields(w, 1, 2);
        }
        form_variables.paper_size_memory[src.value] = size.value;
    }
}

void form_rules(window_id w) {
    int current = window_table[w].current;
    if (w == W_KELM_DEFAULTS && current == 7) font_position_rule(w, 7, KELM_RESIDENT_FONTS);
    if (w == W_HP_DEFAULTS && current == 2) font_position_rule(w, 2, HP_RESIDENT_FONTS);
    if (w == W_PAGE_FORMAT || w == W_PAPER) paper_rule(w);
    if (w == W_PS_DEFAULTS) draw_infinite_marks();
}

}  // namespace

void set_paper_size_list(field_def& size, int source) {
    if (source == SOURCE_ENVELOPE_FEEDER) {
        size.data = options(&opt_paper_size[PAPER_COUNT]);
        size.limit = ENVELOPE_COUNT;
    } else if (source == SOURCE_MANUAL_ENVELOPE) {
        size.data = options(opt_paper_size);
        size.limit = PAPER_COUNT + ENVELOPE_COUNT;
    } else {
        size.data = options(opt_paper_size);
        size.limit = PAPER_COUNT;
    }
}

const field_def& initial_field(form_id form, int field) {
    static const std::vector<form_def> defs = form_defs();
    for (const form_def& f : defs)
        if (f.form == form) return f.initial.at(static_cast<size_t>(field));
    static const field_def none{};
    return none;
}

void reset_form_fields() {
    form_variables = form_state{};
    for (form_entry& e : form_table) e = form_entry{};
    for (const form_def& f : form_defs()) {
        std::vector<field_def>& fields = field_arrays[f.form];
        fields = f.initial;
        form_table[f.form].fields = fields.data();
        window_def& w = window_table[window_of(f.form)];
        w.item_count = static_cast<uint16_t>(fields.size());
        w.visible_rows = static_cast<uint8_t>(fields.size());
    }
    for (form_id f : {FORM_PAGE_FORMAT, FORM_PAPER, FORM_KELM_DEFAULTS, FORM_HP_DEFAULTS, FORM_PS_DEFAULTS})
        form_table[f].after_key = form_rules;
    form_table[FORM_PS_DEFAULTS].after_draw = [](window_id) { draw_infinite_marks(); };
}

void draw_infinite_marks() {
    const window_def& d = window_table[W_PS_DEFAULTS];
    const field_def* fields = form_table[W_PS_DEFAULTS].fields;
    if (!fields) return;
    const bool infinite[3] = {form_variables.ps_wait_timeout == 14, form_variables.ps_manual_feed_timeout == 0,
                              form_variables.ps_job_timeout == 14};
    for (int i = 0; i < 3; ++i) {
        if (!infinite[i]) continue;
        int f = 3 + i;
        bool selected = d.current == f;
        // The same looks as a field drawn by draw_field.
        uint8_t attr = video_setup.monochrome ? (selected ? colour::MONO_BAR : colour::MONO_TEXT)
                                              : (selected ? colour::SELECTION_BAR : colour::CYAN_WINDOW);
        cell cells[8];
        for (int c = 0; c < 8; ++c) cells[c] = cell{static_cast<uint8_t>("infinite"[c]), attr};
        int col = d.left + fields[f].col, row = d.top + fields[f].row;
        screen_write_rect(col, row, col + 7, row, cells);
    }
}
