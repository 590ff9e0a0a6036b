// The fonts downloaded to the printer during this run or confirmed from the
// last one.
#pragma once

void reset_downloaded_fonts();
void toggle_delete_mark();
// Forgets the font with `id`, or every font for id 0.
void forget_downloaded_font(int id);
int downloaded_font_count();
// Nonzero when a downloaded font has this ID.
int downloaded_font_id_in_use(int id);
