// Download IDs and marks given to the fonts of a list.
#pragma once

#include "fonts/font_family.h"
#include "ui/ids.h"

// The first ID from 1 to 98 that no listed or downloaded font uses; 99
// when all of them are taken, whether 99 is taken or not.
int next_free_font_id();
// True when an entry of the list of the current window, or a downloaded
// font, has this ID.
bool font_id_in_use(int id);

// Space or a digit on the current entry of the KELM or PCL list: Space
// gives or removes an ID, a digit opens the ID field with it. Returns the
// key that ended the field (key_pending is then set), or the key given.
int edit_font_id(window_id window, int key, int& key_pending);
// Space in the Type 1 list: marks or unmarks the current entry.
void toggle_font_mark(window_id window);
// Removes every ID or mark from the family's list.
void clear_font_marks(font_family family);
