#include "ui/form_fields.h"

#include "platform/keys.h"
#include "ui/draw.h"
#include "ui/explain_box.h"
#include "ui/text_field.h"
#include "ui/window_table.h"

namespace {

bool ends_number(int key) { return key == KEY_ENTER || key == KEY_ESC || key == KEY_F3; }

void step_up(field_def& f) {
    switch (f.field_kind) {
        case FIELD_CHOICE:
            if (f.limit) f.value = static_cast<uint16_t>((f.value + 1) % f.limit);
            break;
        case FIELD_REAL: {
            float& v = *static_cast<float*>(f.data);
            double next = static_cast<double>(v) + 0.05;
            v = next < f.limit ? static_cast<float>(next) : static_cast<float>(f.limit);
            break;
        }
        case FIELD_UNSIGNED: {
            uint16_t& v = *static_cast<uint16_t*>(f.data);
            int next = v + 1;
            v = next < f.limit ? static_cast<uint16_t>(next) : f.limit;
            break;
        }
        default: break;
    }
}

void step_down(field_def& f) {
    switch (f.field_kind) {
        case FIELD_CHOICE:
            if (f.limit) f.value = static_cast<uint16_t>((f.value + f.limit - 1) % f.limit);
            break;
        case FIELD_REAL: {
            float& v = *static_cast<float*>(f.data);
            double next = static_cast<double>(v) - 0.05;
            v = next > f.saved ? static_cast<float>(next) : static_cast<float>(f.saved);
            break;
        }
        case FIELD_UNSIGNED: {
            uint16_t& v = *static_cast<uint16_t*>(f.data);
            v = (v != 0 && v - 1 > f.saved) ? static_cast<uint16_t>(v - 1) : f.saved;
            break;
        }
        default: break;
    }
}

// A number typed on a numeric field, started by `key`; returns the key to
// continue with.
int type_number(window_id w, field_def& f, int key, int& key_pending) {
    const window_def& d = window_table[w];
    int pending = 0, cancelled = 0;
    int end = number_field(d.left + f.col, d.top + f.row, f.value, d.attr, key, pending, cancelled,
                           END_ON_ARROWS | END_ON_F1);
    if (!cancelled) {
        if (f.field_kind == FIELD_REAL) {
            float v = typed_input.input_real;
            if (v > f.limit) v = f.limit;
            if (v < f.saved) v = f.saved;
            *static_cast<float*>(f.data) = v;
        } else {
            uint16_t v = typed_input.input_number;
            if (v > f.limit) v = f.limit;
            if (v < f.saved) v = f.saved;
            *static_cast<uint16_t*>(f.data) = v;
        }
    }
    key_pending = pending;
    return ends_number(end) ? 0 : end;
}

}  // namespace

void redraw_form(window_id w) {
    draw_fields(w, 2, 1);
    draw_fields(w, 1, 2);
}

void enter_form(window_id w) {
    redraw_form(w);
    if (form_table[w].after_draw) form_table[w].after_draw(w);
}

int form_key(window_id w, int key, int& key_pending) {
    window_def& d = window_table[w];
    field_def* fields = form_table[w].fields;
    int n = d.item_count;
    if (!fields || n == 0) return key;
    if (d.current >= n) d.current = 0;
    field_def& f = fields[d.current];
    bool digit = key >= '0' && key <= '9';
    if (key == KEY_F1) {
        show_explanation(w, d.current);
        return key;
    }
    if (key == KEY_UP || key == KEY_LEFT || key == KEY_DOWN || key == KEY_RIGHT) {
        int step = (key == KEY_UP || key == KEY_LEFT) ? n - 1 : 1;
        draw_fields(w, 1, 1);
        d.current = static_cast<uint8_t>((d.current + step) % n);
        draw_fields(w, 1, 2);
    } else if (key == KEY_SPACE || key == '+') {
        step_up(f);
        draw_fields(w, 1, 2);
    } else if (key == '-') {
        step_down(f);
        draw_fields(w, 1, 2);
    } else if ((f.field_kind == FIELD_REAL && (digit || key == '.')) || (f.field_kind == FIELD_UNSIGNED && digit)) {
        key = type_number(w, f, key, key_pending);
        draw_fields(w, 1, 2);
    }
    if (form_table[w].after_key) form_table[w].after_key(w);
    return key;
}
