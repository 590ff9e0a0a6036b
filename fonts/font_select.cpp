#include "fonts/font_select.h"

#include <cstdio>
#include <cstring>

#include "fonts/font_download.h"
#include "platform/byte_order.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/window_table.h"

namespace {

void write(const std::string& bytes) { printer_write(bytes.data(), bytes.size()); }

}  // namespace

std::string kelm_select_command(const downloaded_font& f) {
    const bool fixed = f.spacing & 0x01;
    const uint8_t kind = fixed ? 1 : 3;
    const uint16_t value = static_cast<uint16_t>(fixed ? f.size_value / 50 : f.size_value / 5);
    std::string s = {'\x1B', '[', 'I', '\x08', '\x00'};
    append_be16(s, f.font_number);
    append_be16(s, value);
    s += static_cast<char>(kind);
    s += '\0';
    append_be16(s, f.code_page);
    return s;
}

std::string pcl_select_command(const downloaded_font& f) {
    char block[PCL_SELECT_BLOCK] = {};
    std::snprintf(block, sizeof block, "\x1B&l%cO\x1B(%d%c\x1B(s%cp\x1B(s%5.2fh\x1B(s%5.2fv\x1B(s%cs\x1B(s%db\x1B(s%uT",
                  '0' + f.orientation, f.code_page / 32, f.code_page % 32 + 64, '0' + f.spacing,
                  static_cast<double>(f.pitch), static_cast<double>(f.point_size), '0' + f.style,
                  static_cast<int>(f.weight), static_cast<unsigned>(f.typeface));
    return std::string(block, sizeof block);
}

std::string delete_font_command(window_id menu, int id) {
    if (menu == W_KELM_MENU) {
        if (id < 256) return {'\x1B', '=', '\x03', '\x00', '1', '\x06', static_cast<char>(id), '\x00'};
        return {'\x1B', '=', '\x04', '\x00', '1', '\x06', static_cast<char>(id >> 8), static_cast<char>(id)};
    }
    char text[32];
    std::snprintf(text, sizeof text, "\x1B*c%uD\x1B*c2F", static_cast<unsigned>(id));
    return text;
}

std::string delete_all_command(window_id menu) {
    if (menu == W_KELM_MENU) return {'\x1B', '=', '\x02', '\x00', '1', '\x03', '\x00', '\x00'};
    return "\x1B*c0F";
}

void select_downloaded_font() {
    const window_def& w = window_table[W_SELECT_DOWNLOADED];
    if (w.item_count == 0) return;
    int index = w.first_visible + w.current - 1;
    if (index < 0 || index >= downloaded_fonts.count) return;
    const downloaded_font& f = downloaded_fonts.records[index];
    if (f.family == FAMILY_KELM) {
        write(kelm_select_command(f));
        write(std::string(1, '\0'));
    } else if (f.family == FAMILY_PCL) {
        write(pcl_select_command(f));
    }
}

int delete_downloaded_fonts(window_id menu, int key) {
    const bool kelm = menu == W_KELM_MENU;
    if (key == KEY_F7) {
        if (kelm) {
            forget_downloaded_font(0);
            write(delete_all_command(menu));
        } else {
            write(delete_all_command(menu));
            forget_downloaded_font(0);
        }
        return 0;
    }
    if (key != KEY_ENTER) return 0;
    bool found = false;
    int i = 0;
    while (i < downloaded_fonts.count) {
        if (!downloaded_fonts.records[i].marked) {
            ++i;
            continue;
        }
        found = true;
        int id = downloaded_fonts.records[i].id;
        if (kelm) {
            forget_downloaded_font(id);
            write(delete_font_command(menu, id));
        } else {
            write(delete_font_command(menu, id));
            forget_downloaded_font(id);
        }
    }
    if (!found && downloaded_fonts.count != 0) {
        report_error(ERR_CHOOSE_DELETE);
        return ERR_CHOOSE_DELETE;
    }
    return 0;
}

void clear_delete_marks() {
    for (int i = 0; i < downloaded_fonts.count; ++i)
        if (downloaded_fonts.records[i].marked) set_delete_mark(i, false);
}
