// The 26 power-on form values the state files keep: which form field holds
// each, and which values a field takes back.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/ids.h"

// The form field that holds form value i (0 to 25) of the file.
struct form_value_place {
    form_id form;
    int field;
};
form_value_place form_value_field(int i);

// The font position after a font source runs up to a limit set by the
// source: 99 for downloaded fonts, the resident count, or 32 for a card
// slot (one more than the form itself allows). Sets it in the form.
void apply_position_limit(form_id form, int source_field, uint16_t resident_limit);

// The values read from a file as the forms take them: a value at or above
// its field's limit leaves the field's initial value.
std::vector<uint16_t> values_taken(const std::vector<uint16_t>& read);
