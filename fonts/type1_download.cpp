#include "fonts/type1_download.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_id.h"
#include "fonts/font_list.h"
#include "fonts/type1_form.h"
#include "platform/byte_order.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/program_location.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/throttled_present.h"
#include "printer/port.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/window_table.h"

namespace {

constexpr int SEGMENT_TEXT = 1;
constexpr int SEGMENT_BINARY = 2;
constexpr int SEGMENT_END = 3;
constexpr int SEGMENT_STOPPED = -2;
constexpr int PART_HEX_TEXT = 4;  // the encrypted part of a text-form file

// One marked font of the list, taken before anything is sent.
struct work_entry {
    int flags = 1;
    int index = 0;
    std::string file_name;
};

// The two upper-case digits of every byte value, "000102...FEFF".
constexpr std::array<char, 512> HEX_PAIRS = [] {
    std::array<char, 512> t{};
    const char* digits = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) {
        t[static_cast<size_t>(2 * b)] = digits[b >> 4];
        t[static_cast<size_t>(2 * b + 1)] = digits[b & 0x0F];
    }
    return t;
}();

void put_hex(char* out, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) std::memcpy(out + 2 * i, &HEX_PAIRS[2 * bytes[i]], 2);
}

// Moves what is left to the front and reads behind it; false when nothing
// more came (the end, or a read error).
bool read_ahead(type1_file& file) {
    size_t left = file.ahead_end - file.ahead_at;
    std::memmove(file.ahead, file.ahead + file.ahead_at, left);
    file.ahead_at = 0;
    file.ahead_end = left;
    long got = file_read(file.handle, file.ahead + left, sizeof file.ahead - left);
    if (got <= 0) return false;
    file.ahead_end += static_cast<size_t>(got);
    return true;
}

}  // namespace

const uint8_t* type1_take(type1_file& file, size_t n) {
    if (n > sizeof file.ahead) return nullptr;
    while (file.ahead_end - file.ahead_at < n)
        if (!read_ahead(file)) return nullptr;
    const uint8_t* p = file.ahead + file.ahead_at;
    file.ahead_at += n;
    file.position += static_cast<int64_t>(n);
    return p;
}

bool type1_at_end(type1_file& file) { return file.ahead_at == file.ahead_end && !read_ahead(file); }

std::string type1_font_name(const char* line) {
    // Columns 0, 1, 70 and 71 hold the marks.
    std::string name(line + 2, strnlen(line + 2, FONT_LINE_LEN - 4));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string exitserver_prologue() {
    const std::string password = exitserver_password();
    std::string s = "%% BeginExitServer " + password + "\n";
    s += "% Adobe PostScript Download\r\n\r\n";
    s += " serverdict begin   " + password + "   exitserver  \n";
    s += "%% EndExitServer\n";
    s += '\0';
    return s;
}

namespace {

void show_percent(type1_file& file) {
    int percent = download_percent(static_cast<uint64_t>(file.position), static_cast<uint64_t>(file.length));
    if (percent != file.shown_percent) {
        show_download_progress(nullptr, W_TYPE1_DOWNLOAD, 0, percent);
        file.shown_percent = percent;
    }
}

// Writes the gathered hexadecimal in whole bytes (an odd last digit of a
// text-form block waits for its partner); the next write may take twice
// as many blocks when this one went quickly, one block when it did not.
bool write_gathered(type1_file& file) {
    const size_t whole = file.hex_used & ~static_cast<size_t>(1);
    if (whole == 0) return true;
    const uint64_t start = platform().clock_ms();
    const bool written = printer_write(file.hex, whole) == 0;
    const uint64_t end = platform().clock_ms();
    if (file.hex_used > whole) file.hex[0] = file.hex[whole];
    file.hex_used -= whole;
    file.hex_blocks = 0;
    if (!written) return false;
    const bool quick = end >= start && end - start < TYPE1_QUICK_WRITE_MS;
    file.gather_limit = quick ? std::min(2 * file.gather_limit, TYPE1_GATHER_BLOCKS) : 1;
    show_percent(file);
    return true;
}

}  // namespace

namespace {

// Gathers the hexadecimal digits of a text-form block in upper case, the
// blanks between them dropped. False for any other character.
bool gather_hex_text(type1_file& file, const uint8_t* block, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = block[i];
        if (type1_hex_digit(c)) file.hex[file.hex_used++] = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        else if (!type1_blank(c)) return false;
    }
    return true;
}

// The next block of a part: n bytes, or for a part that runs to the end
// of the file, what is there up to a block; nullptr after its end.
const uint8_t* take_block(type1_file& file, int64_t remaining, size_t& n) {
    if (remaining != TYPE1_TO_END) {
        n = remaining < TYPE1_BLOCK ? static_cast<size_t>(remaining) : TYPE1_BLOCK;
        return type1_take(file, n);
    }
    if (type1_at_end(file)) return nullptr;
    n = std::min(file.ahead_end - file.ahead_at, static_cast<size_t>(TYPE1_BLOCK));
    return type1_take(file, n);
}

}  // namespace

int send_type1_part(type1_file& file, int type, int64_t remaining) {
    while (remaining != 0) {
        size_t n = 0;
        const uint8_t* block = take_block(file, remaining, n);
        if (!block) {
            if (remaining == TYPE1_TO_END) break;
            write_gathered(file);
            return -1;
        }
        if (remaining != TYPE1_TO_END) remaining -= static_cast<int64_t>(n);
        if (type == SEGMENT_BINARY || type == PART_HEX_TEXT) {
            if (type == SEGMENT_BINARY) {
                put_hex(file.hex + file.hex_used, block, n);
                file.hex_used += 2 * n;
            } else if (!gather_hex_text(file, block, n)) {
                write_gathered(file);
                return -1;
            }
            // An odd digit left at the end has no partner: it is dropped.
            if (remaining == 0) file.hex_used &= ~static_cast<size_t>(1);
            if ((++file.hex_blocks >= file.gather_limit || remaining == 0) && !write_gathered(file)) return -1;
        } else {
            if (printer_write(block, n) != 0) return -1;
            show_percent(file);
        }
        if (remaining != 0 && download_stop_asked()) return write_gathered(file) ? SEGMENT_STOPPED : -1;
    }
    return type;
}

int send_type1_segment(type1_file& file) {
    const uint8_t* head = type1_take(file, 2);
    if (!head || head[0] != 0x80 || head[1] < SEGMENT_TEXT || head[1] > SEGMENT_END) return -1;
    int type = head[1];
    if (type == SEGMENT_END) return SEGMENT_END;
    const uint8_t* length = type1_take(file, 4);
    if (!length) return -1;
    return send_type1_part(file, type, read_le32(length));
}

namespace {

// Sends a text or raw file as the segments of the PFB it stands for. A
// stream, which cannot be laid out, goes as clear text to its end.
int send_type1_unsegmented(type1_file& file) {
    type1_layout layout;
    if (file_is_stream(file.handle)) return send_type1_part(file, SEGMENT_TEXT, TYPE1_TO_END);
    if (!type1_layout_of(file.handle, file.length, layout) || file_seek(file.handle, 0) != 0) return -1;
    file.ahead_at = file.ahead_end = 0;
    file.position = 0;
    const int data = layout.form == type1_form::raw ? SEGMENT_BINARY : PART_HEX_TEXT;
    const int64_t parts[][2] = {{SEGMENT_TEXT, layout.data_start},
                                {data, layout.trailer_start - layout.data_start},
                                {SEGMENT_TEXT, TYPE1_TO_END}};
    int last = 0;
    for (const auto& part : parts) {
        last = send_type1_part(file, static_cast<int>(part[0]), part[1]);
        if (last < 0) return last;
    }
    return SEGMENT_END;
}

// The segments of the file, whichever of the three forms it has.
int send_type1_body(type1_file& file) {
    if (type1_at_end(file)) return 0;
    if (type1_form_of_start(file.ahead + file.ahead_at, file.ahead_end - file.ahead_at) == type1_form::text)
        return send_type1_unsegmented(file);
    int last = 0;
    while (!type1_at_end(file) && last != SEGMENT_END && last != -1 && last != SEGMENT_STOPPED)
        last = send_type1_segment(file);
    return last;
}

}  // namespace

int send_end_of_job() {
    const uint8_t byte = END_OF_JOB;
    while (printer_write_always(&byte, 1) != 0) {
        // No key means no box was shown, so nobody could ask for another try.
        // Esc during the wait gives the byte up as well.
        int key = last_box_key();
        if (output_port.stopped || key == KEY_ESC || key < 0) return 1;
    }
    return 0;
}

int download_type1_file(const std::string& path) {
    // After a failed write of this download no job is begun that would
    // need its end.
    if (output_port.action_failed) return 2;
    int handle = file_open_read(path);
    if (handle < 0) return 1;
    type1_file file;
    file.handle = handle;
    int64_t length = file_length(handle);
    file.length = length > 0 ? length : 0;
    int result = 0;
    set_printer_subject(path);
    const std::string prologue = exitserver_prologue();
    if (printer_write(prologue.data(), prologue.size()) != 0) {
        result = 2;
    } else {
        const int last = send_type1_body(file);
        if (last == -1) result = 2;
        if (last == SEGMENT_STOPPED) result = DOWNLOAD_STOPPED;
    }
    // A job cut by the user still gets its end.
    send_end_of_job();
    file_close(handle);
    // Downloaded once the printer has taken every byte of it.
    if (result == 0 && printer_deliver() != 0) result = output_port.stopped ? DOWNLOAD_STOPPED : 2;
    if (result == DOWNLOAD_STOPPED) stop_printer_action();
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
    // A print queue's job is named after the fonts.
    std::string names;
    for (int k = 0; k < n; ++k)
        names += (k ? ", " : "") + cp437_to_utf8(type1_font_name(font_line_at(FAMILY_TYPE1, work[k].index).text));
    name_printer_job(names);
    // Esc also stops a write that waits for a stalled printer.
    write_stop_scope stoppable(download_stop_asked);
    for (int k = 0; k < n; ++k) {
        const char* line = font_line_at(FAMILY_TYPE1, work[k].index).text;
        show_download_progress(line + 2, W_TYPE1_DOWNLOAD, PROGRESS_BOX, 0);
        const std::string path = font_file_path(FAMILY_TYPE1, work[k].file_name);
        const int result = download_type1_file(path);
        if (result == 0) remember_type1_download(type1_font_name(line), absolute_file_name(path));
        if (result == DOWNLOAD_STOPPED) break;
    }
    present_held();
    clear_font_marks(FAMILY_TYPE1);
    return 0;
}
