// Selecting a downloaded font (window 30) and deleting downloaded fonts
// from the printer (window 31).
#pragma once
#include <string>

#include "fonts/downloaded_fonts.h"

constexpr int PCL_SELECT_BLOCK = 100;

// Enter in window 30: sends the select command of the font under the
// cursor. Nothing for an empty table.
void select_downloaded_font();

// Enter (the marked fonts) or F7 (every downloaded font) in window 31, with
// KELM commands for menu window 2 and HP PCL commands otherwise. 111 when
// Enter found nothing marked in a table that is not empty (after error
// 111), else 0.
int delete_downloaded_fonts(window_id menu, int key);

// Esc in window 31: every mark goes.
void clear_delete_marks();

// The bytes of the commands, as sent.
std::string kelm_select_command(const downloaded_font& font);  // 13 bytes
std::string pcl_select_command(const downloaded_font& font);   // the 100-byte block
std::string delete_font_command(window_id menu, int id);
std::string delete_all_command(window_id menu);
