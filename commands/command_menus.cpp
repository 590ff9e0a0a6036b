#include "commands/command_menus.h"

#include <cstring>
#include <new>
#include <string>

#include "commands/command_file.h"
#include "commands/program_files.h"
#include "commands/switch_sequences.h"
#include "platform/platform.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/window_table.h"

command_menu command_menus[MENU_LAST + 1];
command_menus_state command_file_memory;

namespace {

// A built-in row: the label, the kind, and either a switch sequence (1-4)
// or `count` bytes of `text`.
struct builtin_row {
    const char* label;
    uint16_t kind;
    int sequence;
    int16_t count;
    const char* text;
};

constexpr builtin_row switch_row(const char* label, int mode) {
    return {label, static_cast<uint16_t>(KIND_MODE_SWITCH | mode), mode, SWITCH_SEQUENCE_LENGTH, nullptr};
}
constexpr builtin_row send_row(const char* label, int mode, const char* text, int count) {
    return {label, static_cast<uint16_t>(mode), 0, static_cast<int16_t>(count), text};
}
constexpr builtin_row open_row(const char* label, int mode, int window) {
    return {label, static_cast<uint16_t>(KIND_OPEN_WINDOW | (window << KIND_TARGET_SHIFT) | mode), 0, 0, nullptr};
}
constexpr builtin_row prompt_row(const char* label, int mode) {
    return {label, static_cast<uint16_t>(KIND_PROMPT_FILE | (32 << KIND_TARGET_SHIFT) | mode), 0, 0, nullptr};
}

#define SWITCH_ROWS                                                                     \
    switch_row("Switch to ORV KELM mode", 1), switch_row("Switch to HP mode", 2),       \
        switch_row("Switch to Plotter mode", 3), switch_row("Switch to PostScript mode", 4)

const builtin_row kelm_rows[MENU_KELM_BUILTIN] = {
    SWITCH_ROWS,
    switch_row("Reset Printer", 1),
    send_row("Form Feed", 1, "\x0C", 1),
    open_row("Set Number of Copies", 1, 14),
    open_row("Set Lines Per Inch", 1, 15),
    open_row("Set Lines Per Page", 1, 8),
    open_row("Set Left and Top Margins", 1, 34),
    open_row("Set Paper Source and Size", 1, 9),
    prompt_row("Print a File", 1),
    open_row("Download Fonts", 1, 28),
    open_row("Select a Font", 1, 10),
    open_row("Delete Downloaded Fonts", 1, 31),
};

const builtin_row hp_rows[MENU_HP_BUILTIN] = {
    SWITCH_ROWS,
    switch_row("Reset Printer", 2),
    send_row("Form Feed", 2, "\x0C", 1),
    open_row("Set Number of Copies", 2, 14),
    open_row("Set Lines Per Inch", 2, 15),
    open_row("Set Lines Per Page", 2, 8),
    open_row("Set Left and Top Margins", 2, 34),
    open_row("Set Paper Source and Size", 2, 9),
    prompt_row("Print a File", 2),
    open_row("Download Fonts", 2, 25),
    open_row("Select a Font", 2, 10),
    open_row("Delete Downloaded Fonts", 2, 31),
};

const builtin_row plotter_rows[MENU_PLOTTER_BUILTIN] = {
    SWITCH_ROWS,
    switch_row("Reset Printer", 3),
    send_row("Initialize", 3, "IN;", 3),
    send_row("Form Feed", 3, "PG;", 3),
    open_row("Set Pen Thickness", 3, 26),
    prompt_row("Print a File", 3),
};

const builtin_row postscript_rows[MENU_POSTSCRIPT_BUILTIN] = {
    SWITCH_ROWS,
    send_row("Form Feed", 4, "showpage\x04", 9),
    open_row("Specify Fonts for Idle-Time Scan Conversion", 4, 24),
    open_row("Set Defaults", 4, 23),
    prompt_row("Print a PostScript File", 4),
    open_row("Download Adobe Type 1 Fonts", 4, 27),
};

#undef SWITCH_ROWS

struct menu_layout {
    int window;
    int builtin;
    const builtin_row* rows;
};

const menu_layout layouts[MENU_LAST + 1] = {
    {0, 0, nullptr},
    {0, 0, nullptr},
    {MENU_KELM, MENU_KELM_BUILTIN, kelm_rows},
    {MENU_HP, MENU_HP_BUILTIN, hp_rows},
    {MENU_PLOTTER, MENU_PLOTTER_BUILTIN, plotter_rows},
    {MENU_POSTSCRIPT, MENU_POSTSCRIPT_BUILTIN, postscript_rows},
};

const command_entry no_entry{};

bool is_menu(int menu) { return menu >= MENU_FIRST && menu <= MENU_LAST; }

// An allocation the free memory cannot carry counts as failed.
bool memory_for(size_t size) {
    uint64_t free = command_file_memory.reserve_held ? command_file_memory.memory_left : platform().free_memory();
    return free >= size + command_file_memory.reserve_held;
}

void build_menu(const menu_layout& layout) {
    command_menu& m = command_menus[layout.window];
    size_t count = static_cast<size_t>(m.custom_count) + static_cast<size_t>(layout.builtin);
    if (count > static_cast<size_t>(MAX_MENU_ROWS)) count = MAX_MENU_ROWS;
    m.item_count = static_cast<uint16_t>(count);
    bool ok = memory_for(count * (sizeof(command_entry) + COMMAND_LABEL_SLOT));
    if (ok) {
        try {
            m.entries.assign(count, command_entry{});
            m.labels.assign(count * COMMAND_LABEL_SLOT, ' ');
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    window_def& w = window_table[layout.window];
    w.item_count = ok ? m.item_count : 0;
    w.list_text = ok ? m.labels.data() : nullptr;
    if (!ok) {
        m.item_count = 0;
        report_error(ERR_NO_MEMORY);
        return;
    }
    // Every slot, the file's rows included, starts as blanks and a NUL.
    for (size_t i = 0; i < count; ++i) m.labels[i * COMMAND_LABEL_SLOT + COMMAND_LABEL_WIDTH] = '\0';
    for (int i = 0; i < layout.builtin; ++i) {
        const builtin_row& r = layout.rows[i];
        char* slot = &m.labels[static_cast<size_t>(i) * COMMAND_LABEL_SLOT];
        std::memcpy(slot, r.label, std::strlen(r.label));
        command_entry& e = m.entries[static_cast<size_t>(i)];
        e.kind = r.kind;
        e.count = r.count;
        if (r.sequence) e.bytes = mode_switch_sequences[r.sequence];
        else if (r.text) e.bytes = reinterpret_cast<const uint8_t*>(r.text);
    }
}

}  // namespace

void reset_command_menus() {
    for (int id = MENU_FIRST; id <= MENU_LAST; ++id) {
        command_menus[id] = command_menu{};
        window_table[id].item_count = 0;
        window_table[id].list_text = nullptr;
    }
    command_file_memory = command_menus_state{};
    reset_switch_sequences();
}

void build_kelm_menu() { build_menu(layouts[MENU_KELM]); }
void build_hp_menu() { build_menu(layouts[MENU_HP]); }
void build_plotter_menu() { build_menu(layouts[MENU_PLOTTER]); }
void build_postscript_menu() { build_menu(layouts[MENU_POSTSCRIPT]); }

void build_command_menus(const char* file_name) {
    std::string name = file_name ? file_name : "";
    std::string path = !name.empty() && name[0] == '/' ? name : program_files.dir + name;
    command_file_memory.buffers.clear();
    // The menus are sized from the counting pass; the filling pass writes
    // behind the built-in rows, so it comes last.
    read_command_file(path.c_str(), COUNT_PASS);
    build_kelm_menu();
    build_hp_menu();
    build_plotter_menu();
    build_postscript_menu();
    read_command_file(path.c_str(), FILL_PASS);
    rebuild_switch_sequences();
}

int menu_builtin_count(int menu) { return is_menu(menu) ? layouts[menu].builtin : 0; }

const command_entry& menu_entry(int menu, int row) {
    if (!is_menu(menu)) return no_entry;
    const command_menu& m = command_menus[menu];
    if (row < 0 || row >= m.item_count || static_cast<size_t>(row) >= m.entries.size()) return no_entry;
    return m.entries[static_cast<size_t>(row)];
}

const char* menu_label(int menu, int row) {
    if (!is_menu(menu)) return "";
    const command_menu& m = command_menus[menu];
    if (row < 0 || row >= m.item_count || static_cast<size_t>(row) * COMMAND_LABEL_SLOT >= m.labels.size())
        return "";
    return &m.labels[static_cast<size_t>(row) * COMMAND_LABEL_SLOT];
}

uint8_t* allocate_command_bytes(size_t size) {
    uint8_t* p = nullptr;
    if (memory_for(size)) {
        p = new (std::nothrow) uint8_t[size ? size : 1];
        if (p) {
            if (command_file_memory.reserve_held) command_file_memory.memory_left -= size;
            try {
                command_file_memory.buffers.emplace_back(p);
            } catch (const std::bad_alloc&) {
                delete[] p;
                p = nullptr;
            }
        }
    }
    if (!p) report_error(ERR_NO_MEMORY);
    return p;
}
