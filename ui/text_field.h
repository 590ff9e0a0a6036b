// Line editors: text, number and font-ID fields.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct input_state {
    char text_input[80] = {};
    uint16_t input_number = 0;
    float input_real = 0.0f;
};

extern input_state typed_input;

void reset_input_state();

int text_field(int col, int row, int len, int attr, int first_key, int& cancelled);
// The longest port name a name field takes.
constexpr int NAME_FIELD_MAX = 119;
// The longest file or folder name a name field takes.
constexpr int LONG_NAME_MAX = 4095;
// Names Up and Down step through in a name field, gathered at the first
// of them.
using name_choices = std::vector<std::string> (*)();
// A device or file name of up to `max_len` characters in a field `width`
// cells wide that scrolls with the cursor. It starts with `initial`, which
// the first typed character replaces, as it replaces a name Up or Down
// put in (with `choices`); Enter leaves the text in `name`.
int name_field(int col, int row, int width, int max_len, const std::string& initial, int attr, std::string& name,
               int& cancelled, name_choices choices = nullptr);
// What else than Enter, Esc and F3 ends a number or ID field (`arrows_end`):
// Up and Down, and in a form F1, which explains the value as typed.
enum field_end { END_ON_ARROWS = 1, END_ON_F1 = 2 };
int number_field(int col, int row, int len, int attr, int first_key, int& pending, int& cancelled, int arrows_end);
// Where an ID field out of range takes its value; unset, the lower limit.
void set_free_id_source(int (*source)());
int id_field(int col, int row, int len, int attr, int first_key, int& pending, int& cancelled, int arrows_end,
             int32_t upper, int32_t lower);

void strip_trailing(char ch, char* text);
void strip_leading(char ch, char* text);
