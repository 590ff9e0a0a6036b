// The 37 window records, each described once, and the form table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/colours.h"
#include "ui/ids.h"

constexpr int WINDOW_COUNT = W_LAST + 1;
constexpr int WINDOW_ITEMS = 25;
constexpr int LIST_SLOT = 49;  // list item slot: 48 characters and a NUL

enum window_kind : uint8_t {
    WIN_MENU = 1,
    WIN_LIST = 2,
    WIN_TEXT = 3,
    WIN_NUMBER = 4,
    WIN_ENTRY = 5,
    WIN_FORM = 6,
    WIN_KELM_FONTS = 8,
    WIN_PCL_FONTS = 9,
    WIN_TYPE1_FONTS = 10,
};
constexpr uint8_t WIN_CENTRED = 0x80;
constexpr uint8_t WIN_KIND_MASK = 0x7F;

struct window_def {
    uint8_t left;
    uint8_t top;
    uint8_t width;
    uint8_t height;
    uint8_t text_row;
    uint8_t choice_row;
    uint8_t current;
    uint16_t first_visible;
    uint16_t item_count;
    uint8_t visible_rows;
    uint16_t attr;
    uint8_t kind;
    uint8_t line_step;
    const char* title;
    char* list_text;  // item slots of LIST_SLOT bytes, or null
    const char* items[WINDOW_ITEMS];
};

enum field_kind : uint16_t {
    FIELD_CHOICE = 1,
    FIELD_REAL = 2,
    FIELD_UNSIGNED = 3,
    FIELD_BAR = 4,
};

struct field_def {
    uint16_t col;
    uint16_t row;
    uint16_t field_kind;
    uint16_t value;
    uint16_t limit;
    uint16_t saved;
    void* data;  // const char* const* options, float* or uint16_t*
};

struct form_entry {
    uint16_t changed;
    field_def* fields;
    void (*after_key)(window_id window) = nullptr;   // the form's own rules, after each key
    void (*after_draw)(window_id window) = nullptr;  // what the form adds when it is drawn
};

// The help line a window shows on row 24 (ui/help_line.cpp).
enum help_kind : uint8_t {
    HELP_NONE,
    HELP_MAIN,
    HELP_COMMANDS,
    HELP_SELECT,
    HELP_CHANGE,
    HELP_CONTINUE,
    HELP_DELETE,
    HELP_EXPLAIN,  // the box of F1: it scrolls
    HELP_OWNER,    // the window's hooks draw it
};

// The hooks a window's owner sets for it, by name (ui/window_hooks.h).
enum hook_set : uint8_t {
    HOOKS_NONE,
    HOOKS_FONT_LIST,    // the download lists: rows, marks and IDs, the font path
    HOOKS_SELECT_LIST,  // the downloaded fonts to select from
    HOOKS_DELETE_LIST,  // the downloaded fonts to delete
    HOOKS_PORT_PROMPT,  // the port name prompt: its help line
    HOOK_SETS,
};

// Everything about a window in one row: its record's initial contents by
// name, its title and lines, its help line and hooks. A menu's choices are
// counted from its lines, a form's fields from its field array.
struct window_description {
    window_id id;
    uint8_t left = 0, top = 0, width = 0, height = 0;
    uint8_t text_row = 0, choice_row = 0;
    uint8_t current = 0;
    uint8_t field_col = 0;  // number and entry windows: the field's column from `left`
    uint16_t first_visible = 0;
    uint8_t field_row = 0;  // number and entry windows: the field's row from `top`
    uint16_t item_count = 0;
    uint8_t field_len = 0;  // number and entry windows: the field's length
    uint8_t visible_rows = 0;
    uint16_t attr = colour::GREY_WINDOW;
    uint8_t kind = WIN_MENU;
    uint8_t line_step = 1;
    const char* title = nullptr;
    std::vector<const char*> items = {};
    help_kind help = HELP_NONE;
    hook_set hooks = HOOKS_NONE;
    bool lettered = false;  // a command menu: rows lettered A:, B:, ...; a letter picks its row
};

extern window_def window_table[WINDOW_COUNT];
extern form_entry form_table[WINDOW_COUNT];

// Puts every window record back to its initial contents.
void reset_window_table();
// The row of a window.
const window_description& description_of(window_id id);
// A window's title without the blanks around it; empty for none.
std::string window_name(window_id id);

inline int window_kind_of(window_id id) { return window_table[id].kind & WIN_KIND_MASK; }
inline const char* list_item(const window_def& w, int index) { return w.list_text + index * LIST_SLOT; }

// Texts of the main menu's fourth item, with and without the notice mark.
extern const char MAIN_ITEM4_NOTICE[];
extern const char MAIN_ITEM4_PLAIN[];
