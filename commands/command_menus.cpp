#include "commands/command_menus.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "commands/command_file.h"
#include "commands/program_files.h"
#include "commands/switch_sequences.h"
#include "platform/platform.h"
#include "platform/program_location.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/window_table.h"

command_menu command_menus[W_PS_MENU + 1];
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

constexpr builtin_row switch_row(const char* label, emulation_mode mode) {
    return {label, static_cast<uint16_t>(KIND_MODE_SWITCH | mode), mode, SWITCH_SEQUENCE_LENGTH, nullptr};
}
constexpr builtin_row send_row(const char* label, emulation_mode mode, const char* text, int count) {
    return {label, static_cast<uint16_t>(mode), 0, static_cast<int16_t>(count), text};
}
constexpr builtin_row open_row(const char* label, emulation_mode mode, window_id window) {
    return {label, static_cast<uint16_t>(KIND_OPEN_WINDOW | (window << KIND_TARGET_SHIFT) | mode), 0, 0, nullptr};
}
constexpr builtin_row prompt_row(const char* label, emulation_mode mode) {
    return {label, static_cast<uint16_t>(KIND_PROMPT_FILE | (W_PRINT_FILE << KIND_TARGET_SHIFT) | mode), 0, 0, nullptr};
}

#define SWITCH_ROWS                                                                             \
    switch_row("Switch to ORV KELM mode", MODE_KELM), switch_row("Switch to HP mode", MODE_HP), \
        switch_row("Switch to Plotter mode", MODE_PLOTTER), switch_row("Switch to PostScript mode", MODE_POSTSCRIPT)

// A menu's built-in rows; a new row is one more line here.
const builtin_row kelm_rows[] = {
    SWITCH_ROWS,
    switch_row("Reset Printer", MODE_KELM),
    send_row("Form Feed", MODE_KELM, "\x0C", 1),
    open_row("Set Number of Copies", MODE_KELM, W_COPIES),
    open_row("Set Lines Per Inch", MODE_KELM, W_LINE_SPACING),
    open_row("Set Lines Per Page", MODE_KELM, W_PAGE_FORMAT),
    open_row("Set Left and Top Margins", MODE_KELM, W_MARGINS),
    open_row("Set Paper Source and Size", MODE_KELM, W_PAPER),
    prompt_row("Print a File", MODE_KELM),
    open_row("Download Fonts", MODE_KELM, W_KELM_DOWNLOAD),
    open_row("Select a Font", MODE_KELM, W_FONT_SELECTION),
    open_row("Delete Downloaded Fonts", MODE_KELM, W_DELETE_DOWNLOADED),
};

const builtin_row hp_rows[] = {
    SWITCH_ROWS,
    switch_row("Reset Printer", MODE_HP),
    send_row("Form Feed", MODE_HP, "\x0C", 1),
    open_row("Set Number of Copies", MODE_HP, W_COPIES),
    open_row("Set Lines Per Inch", MODE_HP, W_LINE_SPACING),
    open_row("Set Lines Per Page", MODE_HP, W_PAGE_FORMAT),
    open_row("Set Left and Top Margins", MODE_HP, W_MARGINS),
    open_row("Set Paper Source and Size", MODE_HP, W_PAPER),
    prompt_row("Print a File", MODE_HP),
    open_row("Download Fonts", MODE_HP, W_PCL_DOWNLOAD),
    open_row("Select a Font", MODE_HP, W_FONT_SELECTION),
    open_row("Delete Downloaded Fonts", MODE_HP, W_DELETE_DOWNLOADED),
};

const builtin_row plotter_rows[] = {
    SWITCH_ROWS,
    switch_row("Reset Printer", MODE_PLOTTER),
    send_row("Initialize", MODE_PLOTTER, "IN;", 3),
    send_row("Form Feed", MODE_PLOTTER, "PG;", 3),
    open_row("Set Pen Thickness", MODE_PLOTTER, W_PEN),
    prompt_row("Print a File", MODE_PLOTTER),
};

const builtin_row postscript_rows[] = {
    SWITCH_ROWS,
    send_row("Form Feed", MODE_POSTSCRIPT, "showpage\x04", 9),
    open_row("Specify Fonts for Idle-Time Scan Conversion", MODE_POSTSCRIPT, W_IDLE_FONTS),
    open_row("Set Defaults", MODE_POSTSCRIPT, W_PS_DEFAULTS),
    prompt_row("Print a PostScript File", MODE_POSTSCRIPT),
    open_row("Download Adobe Type 1 Fonts", MODE_POSTSCRIPT, W_TYPE1_DOWNLOAD),
};

#undef SWITCH_ROWS

struct menu_layout {
    window_id window;
    int builtin;
    const builtin_row* rows;
};

constexpr menu_layout layout(window_id window, const auto& rows) {
    return {window, static_cast<int>(std::size(rows)), rows};
}

const menu_layout layouts[] = {
    layout(W_KELM_MENU, kelm_rows),
    layout(W_HP_MENU, hp_rows),
    layout(W_PLOTTER_MENU, plotter_rows),
    layout(W_PS_MENU, postscript_rows),
};

const command_entry no_entry{};

// The layout of a menu window, or null for any other window.
const menu_layout* layout_of(window_id menu) {
    for (const menu_layout& l : layouts)
        if (l.window == menu) return &l;
    return nullptr;
}

bool is_menu(window_id menu) { return layout_of(menu) != nullptr; }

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
    for (const menu_layout& l : layouts) {
        command_menus[l.window] = command_menu{};
        window_table[l.window].item_count = 0;
        window_table[l.window].list_text = nullptr;
    }
    command_file_memory = command_menus_state{};
    reset_switch_sequences();
}

void build_command_menu(window_id menu) {
    if (const menu_layout* l = layout_of(menu)) build_menu(*l);
}

void build_command_menus(const char* file_name) {
    std::string name = file_name ? file_name : "";
    std::string path = !name.empty() && name[0] == '/' ? name : program_files.dir + name;
    command_file_memory.buffers.clear();
    // The menus are sized from the counting pass; the filling pass writes
    // behind the built-in rows, so it comes last. Both read the same text,
    // read once: a pipe gives its lines only once.
    std::string text;
    const bool found = read_command_text(path.c_str(), text);
    const size_t slash = path.rfind('/');
    command_file_memory.folder = found && slash != std::string::npos ? path.substr(0, slash + 1) : "";
    if (found) parse_command_text(text, COUNT_PASS);
    for (const menu_layout& l : layouts) build_command_menu(l.window);
    if (found) parse_command_text(text, FILL_PASS);
    rebuild_switch_sequences();
}

int menu_builtin_count(window_id menu) {
    const menu_layout* l = layout_of(menu);
    return l ? l->builtin : 0;
}

const char* menu_builtin_label(window_id menu, int row) {
    const menu_layout* l = layout_of(menu);
    return l && row >= 0 && row < l->builtin ? l->rows[row].label : "";
}

const command_entry& menu_entry(window_id menu, int row) {
    if (!is_menu(menu)) return no_entry;
    const command_menu& m = command_menus[menu];
    if (row < 0 || row >= m.item_count || static_cast<size_t>(row) >= m.entries.size()) return no_entry;
    return m.entries[static_cast<size_t>(row)];
}

std::string entry_file_path(const command_entry& e) {
    const std::string name = entry_file_name(e);
    if (name.empty() || name[0] == '/' || command_file_memory.folder.empty()) return name;
    const std::string beside = command_file_memory.folder + name;
    return file_exists(beside) ? beside : name;
}

const char* menu_label(window_id menu, int row) {
    if (!is_menu(menu)) return "";
    const command_menu& m = command_menus[menu];
    if (row < 0 || row >= m.item_count || static_cast<size_t>(row) * COMMAND_LABEL_SLOT >= m.labels.size()) return "";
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
