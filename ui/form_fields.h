// Editing the value fields of a form: moving between fields, stepping a
// choice or a number, typing a number.
#pragma once

void enter_form(int window);
// Returns the key to continue with (0: it must not end the window); may set
// key_pending.
int form_key(int window, int key, int& key_pending);
// Draws every field of the form, then the selected one.
void redraw_form(int window);
