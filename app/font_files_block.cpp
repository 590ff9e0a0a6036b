#include "app/font_files_block.h"

#include <vector>

#include "app/mode_switch.h"
#include "fonts/downloaded_fonts.h"
#include "platform/byte_order.h"
#include "platform/files.h"

namespace {

void append_text(std::string& s, const std::string& text) {
    const size_t n = text.size() < MAX_FONT_FILE_NAME ? text.size() : MAX_FONT_FILE_NAME;
    append_le16(s, static_cast<uint16_t>(n));
    s.append(text, 0, n);
}

// Reads from the handle's position, counting the bytes taken in `pos`.
bool read_word(int handle, uint16_t& value, int64_t& pos) {
    uint8_t b[2];
    if (file_read(handle, b, 2) != 2) return false;
    value = read_le16(b);
    pos += 2;
    return true;
}

bool read_text(int handle, std::string& text, int64_t& pos) {
    uint16_t n = 0;
    if (!read_word(handle, n, pos) || n > MAX_FONT_FILE_NAME) return false;
    text.assign(n, '\0');
    if (n != 0 && file_read(handle, text.data(), n) != static_cast<long>(n)) return false;
    pos += n;
    return true;
}

bool has_font_block(uint8_t mode) { return mode == MODE_KELM || mode == MODE_HP; }

}  // namespace

std::string font_files_block(emulation_mode mode, int saved) {
    const std::vector<type1_download> none;
    const std::vector<type1_download>& type1 = mode == MODE_POSTSCRIPT ? downloaded_fonts.type1 : none;
    bool any = !type1.empty();
    for (int i = 0; i < saved; ++i) any = any || !downloaded_font_file(i).empty();
    if (!any) return {};
    std::string s = FONT_FILES_TAG;
    append_le16(s, static_cast<uint16_t>(saved));
    for (int i = 0; i < saved; ++i) append_text(s, downloaded_font_file(i));
    append_le16(s, static_cast<uint16_t>(type1.size()));
    for (const type1_download& d : type1) {
        append_text(s, d.file);
        append_text(s, d.name);
    }
    return s;
}

int64_t load_font_files_block(int handle, int64_t values_end, uint8_t header_mode, bool take) {
    int64_t at = values_end;
    uint16_t word = 0, stored = 0;
    if (file_seek(handle, at) != at) return -1;
    int64_t pos = at;
    if (has_font_block(header_mode) && read_word(handle, word, pos) && word == header_mode && read_word(handle, stored, pos))
        at += 4 + static_cast<int64_t>(stored) * (DOWNLOADED_LINE_LEN + 1 + DOWNLOADED_FONT_BYTES);
    if (file_seek(handle, at) != at) return -1;
    char tag[2];
    if (file_read(handle, tag, 2) != 2 || tag[0] != FONT_FILES_TAG[0] || tag[1] != FONT_FILES_TAG[1]) return at;
    pos = at + 2;
    uint16_t k = 0;
    if (!read_word(handle, k, pos)) return -1;
    std::vector<std::string> files(k);
    for (std::string& f : files)
        if (!read_text(handle, f, pos)) return -1;
    uint16_t t = 0;
    if (!read_word(handle, t, pos)) return -1;
    std::vector<type1_download> type1(t);
    for (type1_download& d : type1)
        if (!read_text(handle, d.file, pos) || !read_text(handle, d.name, pos)) return -1;
    if (take) {
        set_downloaded_font_files(std::move(files));
        if (header_mode == MODE_POSTSCRIPT)
            for (const type1_download& d : type1) remember_type1_download(d.name, d.file);
    }
    return pos;
}
