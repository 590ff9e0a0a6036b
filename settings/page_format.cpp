#include "settings/page_format.h"

#include <cstdio>
#include <cstring>

#include "commands/emulation_mode.h"
#include "printer/port.h"
#include "settings/copies_spacing.h"
#include "settings/form_options.h"
#include "settings/paper_sizes.h"
#include "ui/ids.h"
#include "ui/text_field.h"

page_state page_settings;

namespace {

constexpr uint8_t ESC = 0x1B;

constexpr char hp_source_digit[PAPER_SOURCES] = {'2', '1', '4', '1', '3'};

int sizes_of(int source) {
    if (source == SOURCE_ENVELOPE_FEEDER) return ENVELOPE_COUNT;
    if (source == SOURCE_MANUAL_ENVELOPE) return PAPER_COUNT + ENVELOPE_COUNT;
    return PAPER_COUNT;
}

bool is_envelope_source(int source) { return source == SOURCE_ENVELOPE_FEEDER || source == SOURCE_MANUAL_ENVELOPE; }

void write_text(const char* format, const char* text) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, format, ESC, text);
    printer_write(buf, static_cast<size_t>(n));
}

void send_kelm_paper(int s, int i) {
    int k = i + 1;
    if (s == SOURCE_MANUAL_ENVELOPE && k <= PAPER_COUNT) {
        // A paper through the envelope slot: the paper size first, then the
        // slot with no envelope size.
        const uint8_t paper[9] = {ESC, '[', 'F', 0x04, 0x00, 0x01, 0x01, 0x00, static_cast<uint8_t>(k)};
        printer_write(paper, sizeof paper);
        k = 7;
    } else if (s == SOURCE_MANUAL_ENVELOPE) {
        k -= PAPER_COUNT;
    }
    uint8_t a = (s == SOURCE_MANUAL_PAPER || s == SOURCE_MANUAL_ENVELOPE) ? 1 : 3;
    uint8_t b = is_envelope_source(s) ? 2 : 1;
    uint8_t c = s == SOURCE_TRAY1 ? 1 : s == SOURCE_TRAY2 ? 2 : 0;
    const uint8_t bytes[9] = {ESC, '[', 'F', 0x04, 0x00, a, b, c, static_cast<uint8_t>(k)};
    printer_write(bytes, sizeof bytes);
}

void send_hp_paper(int s, int i) {
    // A paper through the envelope slot keeps its paper code.
    bool envelope = s == SOURCE_ENVELOPE_FEEDER || (s == SOURCE_MANUAL_ENVELOPE && i >= PAPER_COUNT);
    int k = (s == SOURCE_MANUAL_ENVELOPE && i >= PAPER_COUNT) ? i - PAPER_COUNT : i;
    write_text("%c&l%sA", paper_sizes[envelope ? PAPER_COUNT + k : k].hp_code);
    const char source[2] = {hp_source_digit[s], '\0'};
    write_text("%c&l%sH", source);
    write_text("%c&l%sO", is_envelope_source(s) ? "1" : "0");
}

void send_page_length(int s, int i, emulation_mode mode) {
    bool kelm = mode == MODE_KELM;
    if (kelm) {
        const uint8_t start[9] = {ESC, '[', 'S', 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
        printer_write(start, sizeof start);
    }
    // Papers are fed lengthwise; envelopes, and anything through the
    // manual envelope slot, by their width.
    float p = s == SOURCE_ENVELOPE_FEEDER   ? paper_sizes[PAPER_COUNT + i].width
              : s == SOURCE_MANUAL_ENVELOPE ? paper_sizes[i].width
                                            : paper_sizes[i].length;
    p -= kelm ? (is_envelope_source(s) ? 0.5f : 0.3333f) : 1.0f;
    typed_input.input_real = static_cast<float>(page_settings.lines_per_page) / p;
    if (kelm) {
        int limit = s == SOURCE_ENVELOPE_FEEDER   ? paper_sizes[PAPER_COUNT + i].kelm_lines
                    : s == SOURCE_MANUAL_ENVELOPE ? paper_sizes[i].kelm_lines_slot
                                                  : paper_sizes[i].kelm_lines;
        if (page_settings.lines_per_page > limit) typed_input.input_real += is_envelope_source(s) ? 0.15f : 0.05f;
    }
    send_line_spacing(mode);
    if (kelm) {
        auto length = static_cast<uint16_t>(static_cast<double>(p) * 1440.0);
        auto hi = static_cast<uint8_t>(length >> 8), lo = static_cast<uint8_t>(length & 0xFF);
        const uint8_t bytes[9] = {ESC, '[', 'S', 0x04, 0x00, 0x00, 0x00, hi, lo};
        printer_write(bytes, sizeof bytes);
    }
}

void show_paper(form_id form, uint16_t source, uint16_t size) {
    field_def* fields = form_table[form].fields;
    int src = paper_source_field(form);
    fields[src].value = source;
    set_paper_size_list(fields[src + 1], source);
    fields[src + 1].value = size;
}

void copy_paper(form_id from, form_id to) {
    const field_def* a = form_table[from].fields;
    field_def* b = form_table[to].fields;
    int fa = paper_source_field(from), fb = paper_source_field(to);
    b[fb].value = a[fa].value;
    b[fb + 1].value = a[fa + 1].value;
    b[fb + 1].data = a[fa + 1].data;
    b[fb + 1].limit = a[fa + 1].limit;
    b[fb + 1].saved = a[fa + 1].saved;
}

}  // namespace

void reset_page_state() { page_settings = page_state{}; }

void reset_page_settings() {
    const uint16_t initial[PAPER_SOURCES] = {0, 0, 0, 0, 5};
    std::memcpy(form_variables.paper_size_memory, initial, sizeof initial);
    std::memcpy(page_settings.saved_paper_size_memory, initial, sizeof initial);
    for (form_id f : {FORM_PAGE_FORMAT, FORM_PAPER}) {
        if (!form_table[f].fields) continue;
        show_paper(f, SOURCE_TRAY1, 0);
        form_table[f].fields[paper_source_field(f) + 1].saved = 0;
        window_table[window_of(f)].current = 0;
    }
    page_settings.saved_paper_source = SOURCE_TRAY1;
    page_settings.saved_paper_size = 0;
    page_settings.lines_per_page = 64;
    page_settings.saved_lines_per_page = 64;
}

void apply_paper_settings(int action, form_id form, emulation_mode mode) {
    if (action == ACTION_CANCEL) {
        page_settings.lines_per_page = page_settings.saved_lines_per_page;
        std::memcpy(form_variables.paper_size_memory, page_settings.saved_paper_size_memory,
                    sizeof form_variables.paper_size_memory);
        // Both forms show the paper of the last confirmation again.
        for (form_id f : {FORM_PAGE_FORMAT, FORM_PAPER})
            if (form_table[f].fields) show_paper(f, page_settings.saved_paper_source, page_settings.saved_paper_size);
        return;
    }
    if (action != ACTION_APPLY || (form != FORM_PAGE_FORMAT && form != FORM_PAPER) || !form_table[form].fields) return;
    const field_def* fields = form_table[form].fields;
    int src = paper_source_field(form);
    int s = fields[src].value;
    int i = fields[src + 1].value;
    if (s >= PAPER_SOURCES || i >= sizes_of(s)) return;

    if (mode == MODE_KELM) send_kelm_paper(s, i);
    else if (mode == MODE_HP) send_hp_paper(s, i);
    if (form == FORM_PAGE_FORMAT && (mode == MODE_KELM || mode == MODE_HP)) send_page_length(s, i, mode);

    page_settings.saved_lines_per_page = page_settings.lines_per_page;
    std::memcpy(page_settings.saved_paper_size_memory, form_variables.paper_size_memory,
                sizeof form_variables.paper_size_memory);
    page_settings.saved_paper_source = static_cast<uint16_t>(s);
    page_settings.saved_paper_size = static_cast<uint16_t>(i);
    copy_paper(form, form == FORM_PAGE_FORMAT ? FORM_PAPER : FORM_PAGE_FORMAT);
}
