#include "state/form_values.h"

#include "settings/forms.h"
#include "ui/window_table.h"

namespace {

uint16_t position_limit(uint16_t source, uint16_t resident_limit) {
    return source == 0 ? 99 : source == 1 ? resident_limit : 32;
}

}  // namespace

form_value_place form_value_field(int i) {
    if (i < 9) return {FORM_KELM_DEFAULTS, i};
    if (i < 13) return {FORM_HP_DEFAULTS, i - 9};
    if (i < 16) return {FORM_PLOTTER_DEFAULTS, i - 13};
    return {FORM_COMMON_DEFAULTS, i - 16};
}

void apply_position_limit(form_id form, int source_field, uint16_t resident_limit) {
    field_def* fields = form_table[form].fields;
    if (!fields) return;
    fields[source_field + 1].limit = position_limit(fields[source_field].value, resident_limit);
}

std::vector<uint16_t> values_taken(const std::vector<uint16_t>& read) {
    std::vector<uint16_t> values;
    for (size_t i = 0; i < read.size(); ++i) {
        const form_value_place at = form_value_field(static_cast<int>(i));
        const field_def& initial = initial_field(at.form, at.field);
        uint16_t limit = initial.limit;
        // The default font positions follow the sources before them.
        if (i == 8) limit = position_limit(values[7], 10);
        if (i == 12) limit = position_limit(values[11], 12);
        values.push_back(read[i] < limit ? read[i] : initial.value);
    }
    return values;
}
