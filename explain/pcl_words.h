// What the values of PCL commands mean, in words: one table row per
// parameter, the soft font descriptor and the font characteristics.
#pragma once
#include <string>

#include "explain/pcl_sequence.h"
#include "explain/stream_state.h"

// One value of a parameterised command in words, "" for one of no known
// meaning; fills the record's kind and fields and changes `s` as the
// printer would.
std::string describe_pcl_value(char pc, char group, const pcl_value& v, stream_state& s, explain_record& r);

// "ESC&l26a0O": the values as sent, each with its letter.
std::string pcl_sequence_text(char pc, char group, const pcl_value* values, size_t count);

// A font characteristic of ESC ( s into the record's fields.
void font_characteristic(explain_record& r, const pcl_value& v);
// The words of a font selection, from its fields.
void describe_font_select(explain_record& r);

// The 64 bytes of a soft font descriptor (`n` of them in view).
void describe_font_header(const uint8_t* d, size_t n, const stream_state& s, explain_record& r);
