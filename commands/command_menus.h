// The four command menus: their rows, labels and how they are built.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/emulation_mode.h"
#include "ui/ids.h"

// The kind word of a row.
constexpr uint16_t KIND_MODE_MASK = 0x0007;    // mode needed or switched to; 0 = any
constexpr uint16_t KIND_MODE_SWITCH = 0x0008;  // switches to the mode of the low bits
constexpr uint16_t KIND_FROM_FILE = 0x0080;    // came from the command file
constexpr uint16_t KIND_TARGET_MASK = 0x3F00;  // window opened, or the prompt window
constexpr int KIND_TARGET_SHIFT = 8;
constexpr uint16_t KIND_CLASS_MASK = 0xC000;
constexpr uint16_t KIND_SEND_BYTES = 0x0000;
constexpr uint16_t KIND_SEND_FILE = 0x4000;
constexpr uint16_t KIND_OPEN_WINDOW = 0x8000;
constexpr uint16_t KIND_PROMPT_FILE = 0xC000;

// MODE_NONE: a row for any mode.
constexpr emulation_mode kind_mode(uint16_t kind) { return static_cast<emulation_mode>(kind & KIND_MODE_MASK); }
constexpr window_id kind_target(uint16_t kind) {
    return static_cast<window_id>((kind & KIND_TARGET_MASK) >> KIND_TARGET_SHIFT);
}
constexpr uint16_t kind_class(uint16_t kind) { return kind & KIND_CLASS_MASK; }

constexpr int COMMAND_LABEL_WIDTH = 48;
constexpr int COMMAND_LABEL_SLOT = COMMAND_LABEL_WIDTH + 1;
constexpr int MAX_COMMAND_BYTES = 50;
// A menu never holds more rows than its 16-bit item count can say.
constexpr int MAX_MENU_ROWS = 0xFFFF;

// Passes of the command file reader.
constexpr int COUNT_PASS = 10;
constexpr int FILL_PASS = 11;

struct command_entry {
    int16_t count = 0;               // bytes to send; 0 for rows that send nothing
    const uint8_t* bytes = nullptr;  // bytes to send, or a NUL-terminated file name
    uint16_t kind = 0;
};

struct command_menu {
    uint16_t custom_count = 0;  // rows from the command file
    uint16_t item_count = 0;    // built-in rows + custom_count
    std::vector<command_entry> entries;
    std::vector<char> labels;  // item_count slots of COMMAND_LABEL_SLOT
};

// Indexed by menu window id (the menu of each mode in mode_table); the
// slots below W_KELM_MENU stay empty.
extern command_menu command_menus[W_PS_MENU + 1];

struct command_menus_state {
    // Buffers of the rows read from the command file; rows point into them.
    std::vector<std::unique_ptr<uint8_t[]>> buffers;
    // Bytes held back while the command file is read.
    size_t reserve_held = 0;
    // While the command file is read: the free memory found when the read
    // began, less what its rows have taken since (asked once, not per row).
    uint64_t memory_left = 0;
    // The command file has a PASSWORD line whose value was refused.
    bool password_refused = false;
    // The file of a "log FILE" line; empty: none.
    std::string log_file;
    // The folder of the command file the rows came from, with its "/";
    // empty: the current folder.
    std::string folder;
};

extern command_menus_state command_file_memory;

// Empty menus, no rows from a file, the factory password.
void reset_command_menus();

// Reads the command file twice around building the four menus. A name that
// is an absolute path is used as it stands; any other goes behind the
// program's directory.
void build_command_menus(const char* file_name);

// Sizes a menu from its custom count, fills the built-in rows and hands
// count and labels to the menu's window record.
void build_command_menu(window_id menu);

// Built-in row count of a menu window (0 for any other id).
int menu_builtin_count(window_id menu);
// The label of built-in row `row` (from 0) of a menu window; "" past them.
const char* menu_builtin_label(window_id menu, int row);

// Row `row` (from 0) of a menu window. Outside the menu: an empty row that
// sends nothing.
const command_entry& menu_entry(window_id menu, int row);
// The 48-character label of that row ("" outside the menu).
const char* menu_label(window_id menu, int row);
// The file name of a send-file row, as the command file writes it.
inline const char* entry_file_name(const command_entry& e) {
    return e.bytes ? reinterpret_cast<const char*>(e.bytes) : "";
}
// The file that row sends: a relative name beside the command file when it
// is there, else as written (from the current folder).
std::string entry_file_path(const command_entry& e);

// A buffer for a row read from the file; not enough memory (the reserve
// included) reports error 101.
uint8_t* allocate_command_bytes(size_t size);
