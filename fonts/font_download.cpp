#include "fonts/font_download.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fonts/family_traits.h"
#include "fonts/font_id.h"
#include "fonts/font_list.h"
#include "fonts/download_progress.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/program_location.h"
#include "platform/throttled_present.h"
#include "printer/port.h"
#include "ui/error_box.h"

namespace {

constexpr int PCL_ID_BLOCK = 9;

// The KELM menu downloads the KELM list; any other menu the HP PCL list.
font_family family_of_menu(window_id menu) { return record_family(family_of_mode(mode_of_menu(menu))); }

// `len` characters of a list line from column `from`, blank-padded.
std::string line_columns(const font_line& line, int from, int len) {
    std::string s(static_cast<size_t>(len), ' ');
    for (int i = 0; i < len && from + i < FONT_LINE_LEN && line.text[from + i]; ++i) s[i] = line.text[from + i];
    return s;
}

// The entry with the smallest ID above `last`, or -1.
int next_by_id(font_family family, int last) {
    int best = -1;
    int n = font_count(family);
    for (int i = 0; i < n; ++i) {
        int id = font_entry_at(family, i).id;
        if (id > last && (best < 0 || id < font_entry_at(family, best).id)) best = i;
    }
    return best;
}

}  // namespace

std::string font_id_command(window_id menu, int id) {
    if (menu == W_KELM_MENU) {
        if (id < 100) return {'\x1B', '=', '\x03', '\x00', '1', '\x08', static_cast<char>(id)};
        return {'\x1B', '=', '\x04', '\x00', '1', '\x0E', static_cast<char>(id >> 8), static_cast<char>(id)};
    }
    char text[32] = {};
    std::snprintf(text, sizeof text, "\x1B*c%uD", static_cast<unsigned>(id));
    std::string block(PCL_ID_BLOCK, '\0');
    std::memcpy(block.data(), text, std::min(std::strlen(text), block.size()));
    return block;
}

int send_font_id_command(window_id menu, int id) {
    const std::string command = font_id_command(menu, id);
    return printer_write(command.data(), command.size()) == 0 ? 0 : 1;
}

int send_make_permanent() { return printer_write("\x1B*c5F", 5) == 0 ? 0 : 1; }

int send_font_data(int handle, window_id window) {
    const int64_t length = file_length(handle);
    if (length < 0) return 1;
    const uint64_t total = static_cast<uint64_t>(length);
    uint64_t left = total;
    uint8_t block[FONT_DATA_BLOCK];
    while (left > 0) {
        const size_t n = left < FONT_DATA_BLOCK ? static_cast<size_t>(left) : FONT_DATA_BLOCK;
        if (file_read(handle, block, n) != static_cast<long>(n)) return 1;
        if (printer_write(block, n) != 0) return output_port.stopped ? DOWNLOAD_STOPPED : 1;
        left -= n;
        if (left == 0) break;
        show_download_progress(nullptr, window, 0, download_percent(total - left, total));
        if (download_stop_asked()) return DOWNLOAD_STOPPED;
    }
    return 0;
}

int download_font_file(window_id menu, const std::string& path, int id) {
    int handle = file_open_read(path);
    if (handle < 0) return 1;
    set_printer_subject(path);
    int result = send_font_id_command(menu, id);
    if (result == 0) result = send_font_data(handle, font_list_window(family_of_menu(menu)));
    if (result == 0 && menu != W_KELM_MENU) result = send_make_permanent();
    // Downloaded once the printer has taken every byte of it.
    if (result == 0 && printer_deliver() != 0) result = output_port.stopped ? DOWNLOAD_STOPPED : 1;
    if (result == DOWNLOAD_STOPPED) stop_printer_action();
    file_close(handle);
    return result;
}

downloaded_font make_downloaded_font(int index, font_family family) {
    const font_entry& e = font_entry_at(family, index);
    downloaded_font f;
    f.family = family;
    f.marked = 0;
    f.id = e.id;
    f.font_number = e.font_number;
    f.code_page = e.code_page;
    f.size_value = e.size_value;
    f.spacing = e.spacing;
    f.orientation = e.orientation;
    f.pitch = e.pitch;
    f.point_size = e.point_size;
    f.style = e.style;
    f.weight = e.weight;
    f.typeface = e.typeface;
    return f;
}

std::string compose_downloaded_line(int index, font_family family) {
    const font_entry& e = font_entry_at(family, index);
    const font_line& line = font_line_at(family, index);
    char text[LIST_SLOT];
    if (family == FAMILY_KELM) {
        const bool fixed = e.spacing & 0x01;
        double value = fixed ? (e.size_value ? 72000.0 / e.size_value : 0.0) : e.size_value / 100.0;
        std::snprintf(text, sizeof text, " %5u %s %5.1f %-10s", static_cast<unsigned>(e.id),
                      line_columns(line, TYPEFACE_COLUMN, family_row(family).typeface_columns).c_str(), value,
                      fixed ? "Pitch" : "Point");
    } else {
        const bool fixed = e.spacing == 0;
        double value = fixed ? e.pitch : e.point_size;
        std::snprintf(text, sizeof text, " %5u %-24s %5.1f %s    ", static_cast<unsigned>(e.id),
                      line_columns(line, TYPEFACE_COLUMN, family_row(family).typeface_columns).c_str(), value,
                      fixed ? "Pitch" : "Point");
    }
    return text;
}

// The typefaces of the fonts with an ID, in the order they go out.
static std::string typefaces(font_family family) {
    std::string names;
    for (int id = 0, i; (i = next_by_id(family, id)) >= 0; id = font_entry_at(family, i).id) {
        std::string face = line_columns(font_line_at(family, i), TYPEFACE_COLUMN, family_row(family).typeface_columns);
        face.erase(face.find_last_not_of(' ') + 1);
        names += (names.empty() ? "" : ", ") + cp437_to_utf8(face);
    }
    return names;
}

int download_fonts(window_id menu) {
    const font_family family = family_of_menu(menu);
    const window_id window = font_list_window(family);
    if (font_count(family) == 0) return 0;
    // A print queue's job is named after the fonts.
    name_printer_job(typefaces(family));
    int last = 0;
    bool any = false;
    // Esc also stops a write that waits for a stalled printer.
    write_stop_scope stoppable(download_stop_asked);
    for (;;) {
        int index = next_by_id(family, last);
        if (index < 0) break;
        any = true;
        last = font_entry_at(family, index).id;
        const std::string path = font_file_path(family, font_entry_at(family, index).file_name);
        // The box shows the line's ID column and typeface.
        const int shown = TYPEFACE_COLUMN + family_row(family).typeface_columns;
        show_download_progress(line_columns(font_line_at(family, index), 0, shown).c_str(), window, PROGRESS_BOX, 0);
        // A font cut by a failure or by Esc is not recorded, and the rest
        // are not sent.
        if (download_font_file(menu, path, last) != 0) break;
        add_downloaded_font(make_downloaded_font(index, family), compose_downloaded_line(index, family).c_str(),
                            absolute_file_name(path));
    }
    present_held();
    if (!any) {
        report_error(ERR_CHOOSE_DOWNLOAD);
        return ERR_CHOOSE_DOWNLOAD;
    }
    clear_font_marks(family);
    return 0;
}
