#include "fonts/downloaded_fonts.h"

void reset_downloaded_fonts() {}
void toggle_delete_mark() {}
void forget_downloaded_font(int) {}
int downloaded_font_count() { return 0; }
int downloaded_font_id_in_use(int) { return 0; }
