#include "fonts/font_scan.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "fonts/font_headers.h"
#include "fonts/font_list.h"
#include "platform/dir_search.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/window_table.h"

namespace {

// The matching names in directory order, from one pass over the folder.
std::vector<std::string> find_files(const std::string& pattern) {
    std::vector<std::string> names;
    dir_search s;
    std::string name;
    for (bool ok = dir_find_first(pattern, s, name); ok; ok = dir_find_next(s, name)) names.push_back(name);
    return names;
}

bool memory_allows(uint64_t bytes) { return bytes <= platform().free_memory(); }

}  // namespace

int allocate_font_list(font_family family, int wanted, int limit) {
    font_family_slot& f = font_lists.slots[family];
    f.font_entries.reset();
    f.font_lines.reset();
    f.allocated = 0;
    if (wanted <= 0) return 0;
    int count = wanted < limit ? wanted : limit;
    std::unique_ptr<font_entry[]> entries;
    std::unique_ptr<font_line[]> lines;
    for (;;) {
        const uint64_t n = static_cast<uint64_t>(count);
        if (memory_allows(n * FONT_ENTRY_BYTES)) entries.reset(new (std::nothrow) font_entry[count]());
        uint64_t taken = entries ? n * FONT_ENTRY_BYTES : 0;
        if (memory_allows(taken + n * FONT_LINE_BYTES)) lines.reset(new (std::nothrow) font_line[count]());
        if ((entries && lines) || count <= 10) break;
        entries.reset();
        lines.reset();
        count -= 5;
    }
    bool ok = entries && lines;
    if (!ok || count < wanted) report_error(ERR_SCAN_MEMORY);
    if (!ok) return -1;
    f.font_entries = std::move(entries);
    f.font_lines = std::move(lines);
    f.allocated = count;
    return count;
}

int read_font_headers(int count, window_id window) {
    const font_family family = family_of_window(window);
    font_family_slot& f = font_lists.slots[family];
    if (count > f.allocated) count = f.allocated;
    for (int i = 0; i < count; ++i) {
        font_entry& e = f.font_entries[i];
        int h = file_open_found(font_file_path(family, e.file_name));
        if (h == NO_HANDLE) {
            e.id = 1;
            continue;
        }
        if (parse_font_header(family, h, e, f.font_lines[i]) != 0) e.id = 1;
        file_close(h);
    }
    // Rejected files leave the list; the others keep directory order.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (f.font_entries[i].id == 1) continue;
        if (kept != i) {
            f.font_entries[kept] = std::move(f.font_entries[i]);
            f.font_lines[kept] = f.font_lines[i];
        }
        ++kept;
    }
    window_table[window].item_count = static_cast<uint16_t>(kept);
    return 0;
}

int scan_font_directory(window_id window) {
    const font_family family = family_of_window(window);
    const char* pattern = family_row(family).pattern;
    if (!pattern) return 1;
    window = font_list_window(family);
    window_def& w = window_table[window];
    w.current = 1;
    w.first_visible = 0;
    clear_to_eol(1, 24);
    const std::string search = font_file_path(family, pattern);
    std::vector<std::string> names = find_files(search);
    int n = allocate_font_list(family, static_cast<int>(names.size()));
    if (n <= 0) {
        w.item_count = 0;
        draw_help_line();
        return n < 0 ? 1 : 0;
    }
    font_family_slot& f = font_lists.slots[family];
    for (int i = 0; i < n; ++i) f.font_entries[i].file_name = std::move(names[static_cast<size_t>(i)]);
    read_font_headers(n, window);
    f.font_list_read = 1;
    draw_help_line();
    return 0;
}
