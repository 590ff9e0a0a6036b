// Font directories and the font lists of windows 25, 27 and 28.
#pragma once
#include <string>

enum font_family_id { FAMILY_KELM = 0, FAMILY_NONE = 1, FAMILY_TYPE1 = 2, FAMILY_PCL = 3 };

int family_of_window(int window);
int font_path_known(int family);
std::string font_path(int family);

void draw_font_list(int window, int mode);
void show_no_downloaded_fonts(int window);
void show_reading_box(int window);
void scan_font_directory(int window);
void toggle_font_mark(int window);
int edit_font_id(int window, int key, int& key_pending);
void clear_font_marks(int family);
void set_font_path(int family, const char* path);
void reset_font_list_state();
