#include "fonts/type1_download.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_id.h"
#include "fonts/font_list.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/program_location.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "printer/port.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/window_table.h"

namespace {

constexpr int TYPE1_WINDOW = W_TYPE1_DOWNLOAD;
constexpr int SEGMENT_TEXT = 1;
constexpr int SEGMENT_BINARY = 2;
constexpr int SEGMENT_END = 3;

// One marked font of the list, taken before anything is sent.
struct work_entry {
    int flags = 1;
    int index = 0;
    std::string file_name;
};

// Reads exactly n bytes; false on a short read.
bool read_exact(type1_file& file, uint8_t* buf, size_t n) {
    long got = file_read(file.handle, buf, n);
    if (got > 0) file.position += got;
    return got == static_cast<long>(n);
}

}  // namespace

std::string type1_font_name(const char* line) {
    // Columns 0, 1, 70 and 71 hold the marks.
    std::string name(line + 2, strnlen(line + 2, FONT_LINE_LEN - 4));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

char hex_digit(int value) { return "0123456789ABCDEF"[value & 0x0F]; }

std::string exitserver_prologue() {
    const std::string password = exitserver_password();
    std::string s = "%% BeginExitServer " + password + "\n";
    s += "% Adobe PostScript Download\r\n\r\n";
    s += " serverdict begin   " + password + "   exitserver  \n";
    s += "%% EndExitServer\n";
    s += '\0';
    return s;
}

long send_segment_data(int type, const uint8_t* bytes, size_t n) {
    if (type != SEGMENT_BINARY) return printer_write(bytes, n) == 0 ? static_cast<long>(n) : -1;
    char hex[2 * TYPE1_BLOCK];
    for (size_t done = 0; done < n;) {
        size_t part = n - done < static_cast<size_t>(TYPE1_BLOCK) ? n - done : TYPE1_BLOCK;
        for (size_t i = 0; i < part; ++i) {
            hex[2 * i] = hex_digit(bytes[done + i] >> 4);
            hex[2 * i + 1] = hex_digit(bytes[done + i] & 0x0F);
        }
        if (printer_write(hex, 2 * part) != 0) return -1;
        done += part;
    }
    return static_cast<long>(n);
}

int send_type1_segment(type1_file& file) {
    uint8_t head[4];
    if (!read_exact(file, head, 2) || head[0] != 0x80 || head[1] < SEGMENT_TEXT || head[1] > SEGMENT_END) return -1;
    int type = head[1];
    if (type == SEGMENT_END) return SEGMENT_END;
    if (!read_exact(file, head, 4)) return -1;
    uint32_t remaining = read_le32(head);
    uint8_t block[TYPE1_BLOCK];
    while (remaining > 0) {
        size_t n = remaining < static_cast<uint32_t>(TYPE1_BLOCK) ? remaining : TYPE1_BLOCK;
        if (!read_exact(file, block, n)) return -1;
        if (send_segment_data(type, block, n) < 0) return -1;
        remaining -= static_cast<uint32_t>(n);
        int percent = download_percent(static_cast<uint64_t>(file.position), static_cast<uint64_t>(file.length));
        if (percent != file.shown_percent) {
            show_download_progress(nullptr, TYPE1_WINDOW, 0, percent);
            file.shown_percent = percent;
        }
    }
    return type;
}

int send_end_of_job() {
    const uint8_t byte = END_OF_JOB;
    while (printer_write(&byte, 1) != 0) {
        // No key means no box was shown, so nobody could ask for another try.
        int key = last_box_key();
        if (key == KEY_ESC || key < 0) return 1;
    }
    return 0;
}

int download_type1_file(const std::string& path) {
    int handle = file_open_read(path);
    if (handle < 0) return 1;
    type1_file file;
    file.handle = handle;
    int64_t length = file_length(handle);
    file.length = length > 0 ? length : 0;
    int result = 0;
    const std::string prologue = exitserver_prologue();
    if (printer_write(prologue.data(), prologue.size()) != 0) {
        result = 2;
    } else {
        int last = 0;
        while (!file_at_end(handle) && last != SEGMENT_END && last != -1) last = send_type1_segment(file);
        if (last == -1) result = 2;
    }
    send_end_of_job();
    file_close(handle);
    return result;
}

int download_type1_fonts() {
    int count = font_count(FAMILY_TYPE1);
    if (count == 0) return 0;
    int marked = 0;
    for (int i = 0; i < count; ++i)
        if (font_entry_at(FAMILY_TYPE1, i).id != 0) ++marked;
    if (marked == 0) {
        report_error(ERR_CHOOSE_DOWNLOAD);
        return 110;
    }
    std::unique_ptr<work_entry[]> work(new (std::nothrow) work_entry[static_cast<size_t>(marked)]);
    if (!work) {
        report_error(ERR_NO_MEMORY);  // ends the program
        return 101;
    }
    int n = 0;
    for (int i = 0; i < count && n < marked; ++i) {
        const font_entry& entry = font_entry_at(FAMILY_TYPE1, i);
        if (entry.id == 0) continue;
        work[n].index = i;
        work[n].file_name = entry.file_name;
        ++n;
    }
    for (int k = 0; k < n; ++k) {
        const char* line = font_line_at(FAMILY_TYPE1, work[k].index).text;
        show_download_progress(line + 2, TYPE1_WINDOW, PROGRESS_BOX, 0);
        const std::string path = font_file_path(FAMILY_TYPE1, work[k].file_name);
        if (download_type1_file(path) == 0) remember_type1_download(type1_font_name(line), absolute_file_name(path));
    }
    clear_font_marks(FAMILY_TYPE1);
    return 0;
}
