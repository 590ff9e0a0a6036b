#include "fonts/font_list.h"

#include <cstring>

#include "fonts/font_id.h"
#include "ui/draw.h"
#include "ui/window_table.h"

namespace {
struct font_list_state {
    char font_path[4][60] = {};
    int font_path_known[4] = {};
};
font_list_state lists;
}  // namespace

void reset_font_list_state() { lists = font_list_state{}; }

int family_of_window(int window) {
    switch (window) {
        case 28: return FAMILY_KELM;
        case 27: return FAMILY_TYPE1;
        case 25: return FAMILY_PCL;
        default: return FAMILY_NONE;
    }
}

int font_path_known(int family) { return lists.font_path_known[family & 3]; }
std::string font_path(int family) { return lists.font_path[family & 3]; }

void set_font_path(int family, const char* path) {
    std::memset(lists.font_path[family & 3], 0, 60);
    std::strncpy(lists.font_path[family & 3], path, 59);
    lists.font_path_known[family & 3] = 1;
}

// The font lists are filled in by the font directory scan.
void draw_font_list(int, int) {}
void show_no_downloaded_fonts(int) {}
void show_reading_box(int) {}
void scan_font_directory(int) {}
void toggle_font_mark(int) {}
int edit_font_id(int, int key, int&) { return key; }
void clear_font_marks(int) {}
int next_free_font_id() { return 1; }
