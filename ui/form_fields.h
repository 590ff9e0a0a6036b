// Editing the value fields of a form: moving between fields, stepping a
// choice or a number, typing a number.
#pragma once

#include "ui/ids.h"

void enter_form(window_id window);
// Returns the key to continue with (0: it must not end the window); may set
// key_pending.
int form_key(window_id window, int key, int& key_pending);
// Draws every field of the form, then the selected one.
void redraw_form(window_id window);
