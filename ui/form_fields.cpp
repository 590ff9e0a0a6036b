#include "ui/form_fields.h"

#include "ui/draw.h"

void reset_form_fields() {}
void enter_form(int window) {
    draw_fields(window, 2, 1);
    draw_fields(window, 1, 2);
}
int form_key(int, int key, int&) { return key; }
void draw_infinite_marks() {}
