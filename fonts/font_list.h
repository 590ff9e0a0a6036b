// Font directories and the font lists of windows 28 (KELM), 27 (Type 1)
// and 25 (HP PCL): where each kind of font lives, the entries read from
// the directory and the lines the windows show.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "fonts/family_traits.h"
#include "fonts/font_entry.h"
#include "fonts/font_family.h"
#include "fonts/font_id.h"
#include "fonts/font_scan.h"
#include "ui/ids.h"

constexpr int FONT_PATH_FIELD = 60;  // bytes of a path field: 59 characters and a NUL
constexpr int FONT_PATH_MAX = 4095;  // the longest font folder taken

// What the program keeps of a family: its folder and its list.
struct font_family_slot {
    char font_path[FONT_PATH_FIELD] = {};  // no trailing separator
    // The whole path when the field holds only its first 59 characters.
    std::string long_path;
    uint8_t font_path_known = 0;
    uint8_t font_list_read = 0;  // set by a scan that completed; never cleared
    std::unique_ptr<font_entry[]> font_entries;
    std::unique_ptr<font_line[]> font_lines;
    int allocated = 0;  // slots in both arrays
};

struct font_list_state {
    family_array<font_family_slot> slots;
};

extern font_list_state font_lists;

void reset_font_list_state();

// The family whose list the window shows; any other window the none
// family.
font_family family_of_window(window_id window);
// The list window of a family, or W_NONE for the none family.
window_id font_list_window(font_family family);
// The family's name as the path request shows it.
const char* font_family_name(font_family family);

int font_path_known(font_family family);
void set_font_path_known(font_family family, int known);
// The whole path.
std::string font_path(font_family family);
// The 60-byte path field itself, as the state file stores it: a path
// longer than 59 characters is cut there.
char* font_path_field(font_family family);
// The whole path when the field holds only its start, else empty.
const std::string& long_font_path(font_family family);
// Takes back the whole path of a cut field; ignored unless `path` is
// longer than the field holds and begins with what it holds.
void set_long_font_path(font_family family, const std::string& path);
// Removes trailing '/' and '\\' from a path, never its first character.
void trim_path_separators(char* path);
void trim_path_separators(std::string& path);
// Stores a path (trailing '/' and '\\' removed, never the first character;
// at most FONT_PATH_MAX characters) and marks it known.
void set_font_path(font_family family, const std::string& path);
// The family's directory joined with a file name; an absolute name stands
// as it is.
std::string font_file_path(font_family family, const std::string& file_name);

// Entries of the family's list: the item count of its window.
int font_count(font_family family);
font_entry& font_entry_at(font_family family, int index);
font_line& font_line_at(font_family family, int index);

// Draws the list area of a font window; DRAW_FULL also clears it and
// writes the title. Scans first when the path is known and the list unread.
void draw_font_list(window_id window, int mode);
void show_reading_box(window_id window);
// The request for a path, or the note that the path holds no fonts.
void show_font_path_text(window_id window);
void show_no_downloaded_fonts(window_id window);
