#include "fonts/downloaded_fonts.h"

#include <bit>
#include <cstring>
#include <new>

#include "platform/byte_order.h"
#include "platform/platform.h"
#include "ui/ids.h"

downloaded_fonts_table downloaded_fonts;

namespace {

constexpr char MARK_RIGHT = '\x10';
constexpr char MARK_LEFT = '\x11';

int entry_under_cursor(window_id window) {
    const window_def& w = window_table[window];
    return w.first_visible + w.current - 1;
}

void reset_list_position(window_id window) {
    window_table[window].current = 0;
    window_table[window].first_visible = 0;
}

}  // namespace

// The record's first byte is the family's value, whatever a file held there.
static_assert(sizeof(font_family) == 1);

void encode_downloaded_font(const downloaded_font& f, uint8_t* out) {
    out[0] = static_cast<uint8_t>(f.family);
    out[1] = f.marked;
    write_le16(out + 2, f.id);
    write_le16(out + 4, f.font_number);
    write_le16(out + 6, f.code_page);
    write_le32(out + 8, f.size_value);
    out[12] = f.spacing;
    out[13] = f.orientation;
    write_le32(out + 14, std::bit_cast<uint32_t>(f.pitch));
    write_le32(out + 18, std::bit_cast<uint32_t>(f.point_size));
    out[22] = f.style;
    out[23] = static_cast<uint8_t>(f.weight);
    out[24] = f.typeface;
}

void decode_downloaded_font(const uint8_t* in, downloaded_font& f) {
    f.family = static_cast<font_family>(in[0]);
    f.marked = in[1];
    f.id = read_le16(in + 2);
    f.font_number = read_le16(in + 4);
    f.code_page = read_le16(in + 6);
    f.size_value = read_le32(in + 8);
    f.spacing = in[12];
    f.orientation = in[13];
    f.pitch = std::bit_cast<float>(read_le32(in + 14));
    f.point_size = std::bit_cast<float>(read_le32(in + 18));
    f.style = in[22];
    f.weight = static_cast<int8_t>(in[23]);
    f.typeface = in[24];
}

void show_downloaded_in_windows() {
    char* text = downloaded_fonts.lines ? downloaded_fonts.lines[0].text : nullptr;
    for (window_id id : {W_SELECT_DOWNLOADED, W_DELETE_DOWNLOADED}) {
        window_table[id].item_count = downloaded_fonts.count;
        window_table[id].list_text = text;
    }
}

void reset_downloaded_fonts() {
    downloaded_fonts = downloaded_fonts_table{};
    show_downloaded_in_windows();
}

bool allocate_downloaded_fonts(int capacity) {
    downloaded_fonts = downloaded_fonts_table{};
    if (capacity <= 0) return true;
    std::unique_ptr<downloaded_font[]> records(new (std::nothrow) downloaded_font[capacity]());
    std::unique_ptr<downloaded_line[]> lines(new (std::nothrow) downloaded_line[capacity]());
    if (!records || !lines) return false;
    downloaded_fonts.capacity = static_cast<uint16_t>(capacity);
    downloaded_fonts.records = std::move(records);
    downloaded_fonts.lines = std::move(lines);
    return true;
}

int grow_downloaded_fonts() {
    downloaded_fonts_table& t = downloaded_fonts;
    const int wanted = t.capacity + DOWNLOADED_GROWTH;
    if (wanted > UINT16_MAX) return 1;
    if (platform().free_memory() <= wanted * DOWNLOADED_SLOT_MEMORY + DOWNLOADED_RESERVE) return 1;
    std::unique_ptr<downloaded_font[]> records(new (std::nothrow) downloaded_font[wanted]());
    std::unique_ptr<downloaded_line[]> lines(new (std::nothrow) downloaded_line[wanted]());
    if (!records || !lines) return 1;
    for (int i = 0; i < t.count; ++i) {
        records[i] = t.records[i];
        lines[i] = t.lines[i];
    }
    t.records = std::move(records);
    t.lines = std::move(lines);
    t.capacity = static_cast<uint16_t>(wanted);
    return 0;
}

int add_downloaded_font(const downloaded_font& font, const char* line, const std::string& file) {
    downloaded_fonts_table& t = downloaded_fonts;
    downloaded_line slot{};
    std::strncpy(slot.text, line ? line : "", DOWNLOADED_LINE_LEN);
    t.files.resize(t.count);
    for (int i = 0; i < t.count; ++i) {
        if (t.records[i].id == font.id) {
            t.records[i] = font;
            t.lines[i] = slot;
            t.files[static_cast<size_t>(i)] = file;
            return 0;
        }
    }
    if (t.count == t.capacity && grow_downloaded_fonts() != 0) return 1;
    int at = 0;
    while (at < t.count && t.records[at].id < font.id) ++at;
    for (int i = t.count; i > at; --i) {
        t.records[i] = t.records[i - 1];
        t.lines[i] = t.lines[i - 1];
    }
    t.records[at] = font;
    t.lines[at] = slot;
    t.files.insert(t.files.begin() + at, file);
    ++t.count;
    show_downloaded_in_windows();
    return 0;
}

const std::string& downloaded_font_file(int index) {
    static const std::string unknown;
    const downloaded_fonts_table& t = downloaded_fonts;
    if (index < 0 || index >= t.count || static_cast<size_t>(index) >= t.files.size()) return unknown;
    return t.files[static_cast<size_t>(index)];
}

void set_downloaded_font_files(std::vector<std::string> files) {
    files.resize(downloaded_fonts.count);
    downloaded_fonts.files = std::move(files);
}

void remember_type1_download(const std::string& name, const std::string& file) {
    for (type1_download& d : downloaded_fonts.type1) {
        if (name.empty() ? d.file == file : d.name == name) {
            d.file = file;
            return;
        }
    }
    downloaded_fonts.type1.push_back({name, file});
}

void forget_type1_download(const std::string& name, const std::string& file) {
    std::vector<type1_download>& list = downloaded_fonts.type1;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->name == name && it->file == file) {
            list.erase(it);
            return;
        }
    }
}

void set_delete_mark(int index, bool marked) {
    if (index < 0 || index >= downloaded_fonts.count) return;
    downloaded_fonts.records[index].marked = marked ? 1 : 0;
    char* text = downloaded_fonts.lines[index].text;
    text[MARK_COLUMN_LEFT] = marked ? MARK_RIGHT : ' ';
    text[MARK_COLUMN_RIGHT] = marked ? MARK_LEFT : ' ';
}

void toggle_delete_mark() {
    int index = entry_under_cursor(W_DELETE_DOWNLOADED);
    if (index < 0 || index >= downloaded_fonts.count) return;
    set_delete_mark(index, downloaded_fonts.records[index].marked == 0);
}

void forget_downloaded_font(int id) {
    downloaded_fonts_table& t = downloaded_fonts;
    if (id == 0) {
        t = downloaded_fonts_table{};
        show_downloaded_in_windows();
        reset_list_position(W_SELECT_DOWNLOADED);
        reset_list_position(W_DELETE_DOWNLOADED);
        return;
    }
    int at = 0;
    while (at < t.count && t.records[at].id != id) ++at;
    if (at == t.count) return;
    if (static_cast<size_t>(at) < t.files.size()) t.files.erase(t.files.begin() + at);
    for (int i = at; i + 1 < t.count; ++i) {
        t.records[i] = t.records[i + 1];
        t.lines[i] = t.lines[i + 1];
    }
    --t.count;
    t.records[t.count] = downloaded_font{};
    t.lines[t.count] = downloaded_line{};
    show_downloaded_in_windows();
    reset_list_position(W_SELECT_DOWNLOADED);
    reset_list_position(W_DELETE_DOWNLOADED);
}

int downloaded_font_id_in_use(int id) {
    for (int i = 0; i < downloaded_fonts.count; ++i)
        if (downloaded_fonts.records[i].id == id) return 1;
    return 0;
}
