// The value fields of the nine settings forms and the keys that change them.
#pragma once
#include <cstdint>

void reset_form_fields();
void enter_form(int window);
// Returns the key to continue with (0: it must not end the window); may set
// key_pending.
int form_key(int window, int key, int& key_pending);
void draw_infinite_marks();
