#include "state/state_layout.h"

#include <cstring>
#include <strings.h>
#include <vector>

#include "commands/emulation_mode.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/program_location.h"
#include "printer/port.h"
#include "state/form_values.h"

namespace {

constexpr char TAG_NEW[] = "NR";
constexpr char TAG_OLD[] = "Nh";
constexpr size_t FONT_LINE_SLOT = DOWNLOADED_LINE_LEN + 1;
constexpr size_t FONT_ENTRY_BYTES = FONT_LINE_SLOT + DOWNLOADED_FONT_BYTES;

// Header byte 5: the mode in the low four bits; the families' folder flags
// above them.
constexpr uint8_t HEADER_MODE_BITS = 0x0F;

constexpr bool known_flags_fit_the_header() {
    unsigned taken = HEADER_MODE_BITS;
    for (const family_traits& t : family_table) {
        const unsigned flag = t.known_flag;
        if (flag & (flag - 1) || flag & taken) return false;
        taken |= flag;
    }
    return true;
}
static_assert(known_flags_fit_the_header(), "each family's known_flag: one bit of byte 5 above the mode, its own");

constexpr bool saved_paths_are_flagged() {
    for (font_family f : SAVED_PATH_FAMILIES)
        if (family_row(f).family != f || family_row(f).known_flag == 0) return false;
    return true;
}
static_assert(saved_paths_are_flagged(), "a folder field of the file goes with its family's known_flag");

bool named_port(int index) { return index == PORT_OTHER || index == PORT_FILE; }
bool has_font_block(int mode) { return mode == MODE_KELM || mode == MODE_HP; }

// Reads the bytes from a place that moves on; a read past the end fails
// and takes nothing.
struct cursor {
    const std::string& bytes;
    size_t at = 0;
    bool take(size_t n, std::string& out) {
        if (n > bytes.size() - at) return false;
        out.assign(bytes, at, n);
        at += n;
        return true;
    }
    bool word(uint16_t& v) {
        if (bytes.size() - at < 2) return false;
        v = read_le16(reinterpret_cast<const uint8_t*>(bytes.data() + at));
        at += 2;
        return true;
    }
    // A word L and L bytes, L at most `limit`.
    bool text(std::string& out, size_t limit) {
        uint16_t n = 0;
        return word(n) && n <= limit && take(n, out);
    }
    bool tag(const char* t) {
        if (bytes.size() - at < 2 || bytes.compare(at, 2, t, 2) != 0) return false;
        at += 2;
        return true;
    }
    // As many bytes as there are, at most n, as a short read leaves them.
    std::string up_to(size_t n) {
        const size_t got = std::min(n, bytes.size() - at);
        std::string s(bytes, at, got);
        at += got;
        return s;
    }
};

void append_text(std::string& s, const std::string& text) {
    const size_t n = text.size() < MAX_FONT_FILE_NAME ? text.size() : MAX_FONT_FILE_NAME;
    append_le16(s, static_cast<uint16_t>(n));
    s.append(text, 0, n);
}

// A stored folder is kept only when it is terminated inside its field, not
// empty, and made of characters 0x21 to 0xD8.
bool folder_characters(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c < 0x21 || c > 0xD8) return false;
    }
    return true;
}

bool field_acceptable(const std::string& field) {
    const size_t n = strnlen(field.data(), FONT_PATH_FIELD);
    return n != 0 && n != FONT_PATH_FIELD && folder_characters(field.data(), n);
}

void clear_path(saved_path& p) {
    p.field.assign(FONT_PATH_FIELD, '\0');
    p.whole.clear();
    p.known = 0;
}

// `n` fonts of the documented block's form: the lines, then the records.
bool read_fonts(cursor& c, size_t n, size_t stored, std::vector<std::pair<uint16_t, saved_font>>& fonts) {
    std::string lines, records;
    if (!c.take(n * FONT_LINE_SLOT, lines)) return false;
    // The lines beyond those taken are passed over, so that the records
    // taken are those of the lines taken.
    std::string skipped;
    if (stored > n && !c.take((stored - n) * FONT_LINE_SLOT, skipped)) return false;
    if (!c.take(n * DOWNLOADED_FONT_BYTES, records)) return false;
    for (size_t i = 0; i < n; ++i) {
        saved_font f;
        f.record = records.substr(i * DOWNLOADED_FONT_BYTES, DOWNLOADED_FONT_BYTES);
        f.line = lines.substr(i * FONT_LINE_SLOT, DOWNLOADED_LINE_LEN);
        fonts.emplace_back(read_le16(reinterpret_cast<const uint8_t*>(f.record.data() + 2)), std::move(f));
    }
    return true;
}

void append_fonts(std::string& s, const std::vector<const saved_font*>& fonts) {
    for (const saved_font* f : fonts) {
        std::string line = f->line.substr(0, DOWNLOADED_LINE_LEN);
        line.resize(FONT_LINE_SLOT, '\0');
        s += line;
    }
    for (const saved_font* f : fonts) {
        std::string record = f->record;
        record.resize(DOWNLOADED_FONT_BYTES, '\0');
        s += record;
    }
}

// The blocks behind the form values, read into `out`. `block_mode` is the
// mode the header names (its low four bits as they stand).
void read_font_blocks(cursor& c, uint8_t block_mode, const std::string& name_field, state_layout& out) {
    record_items& r = out.items.record;
    const size_t values_end = c.at;
    std::vector<std::pair<uint16_t, saved_font>> fonts;
    uint16_t word = 0, stored = 0;
    // The font block, when its mode word is the header's.
    if (c.word(word) && word == block_mode && c.word(stored)) {
        const size_t n = stored > MAX_SAVED_FONTS ? MAX_SAVED_FONTS : stored;
        if (n != 0 && read_fonts(c, n, stored, fonts)) out.fonts_listed = true;
        else fonts.clear();
    }
    // The files of the fonts ("FN"): behind the font block of a KELM or HP
    // file, whatever it gave.
    c.at = values_end;
    if (has_font_block(block_mode) && c.word(word) && word == block_mode && c.word(stored)) {
        const size_t len = static_cast<size_t>(stored) * FONT_ENTRY_BYTES;
        if (len > c.bytes.size() - c.at) c.at = c.bytes.size() + 1;
        else c.at += len;
    } else {
        c.at = values_end;
    }
    bool whole = c.at <= c.bytes.size();
    std::vector<std::string> files;
    std::vector<type1_download> type1;
    if (whole && c.tag(FONT_FILES_TAG)) {
        uint16_t k = 0, t = 0;
        whole = c.word(k);
        files.resize(whole ? k : 0);
        for (std::string& f : files) whole = whole && c.text(f, MAX_FONT_FILE_NAME);
        whole = whole && c.word(t);
        type1.resize(whole ? t : 0);
        for (type1_download& d : type1)
            whole = whole && c.text(d.file, MAX_FONT_FILE_NAME) && c.text(d.name, MAX_FONT_FILE_NAME);
        if (!whole) {
            files.clear();
            type1.clear();
        }
    }
    for (size_t i = 0; i < fonts.size() && i < files.size(); ++i) fonts[i].second.file = files[i];
    if (block_mode == MODE_POSTSCRIPT) {
        for (const type1_download& d : type1) {
            bool again = false;
            for (type1_download& kept : r.type1) {
                if (d.name.empty() ? kept.file == d.file : kept.name == d.name) {
                    kept.file = d.file;
                    again = true;
                }
            }
            if (!again) r.type1.push_back(d);
        }
    }
    // The whole folders that are longer than their fields ("FP").
    if (whole && c.tag(FONT_PATHS_TAG)) {
        std::string paths[std::size(SAVED_PATH_FAMILIES)];
        for (std::string& p : paths) {
            uint16_t n = 0;
            whole = whole && c.word(n) && (n == 0 || (n >= FONT_PATH_FIELD && n <= FONT_PATH_MAX));
            whole = whole && c.take(n, p) && folder_characters(p.data(), p.size());
        }
        for (size_t i = 0; whole && i < std::size(paths); ++i) {
            saved_path& p = out.items.user.paths[SAVED_PATH_FAMILIES[i]];
            const size_t held = strnlen(p.field.data(), FONT_PATH_FIELD);
            if (!paths[i].empty() && p.known && held == FONT_PATH_FIELD - 1 &&
                paths[i].compare(0, held, p.field, 0, held) == 0)
                p.whole = paths[i];
        }
    }
    // The fonts past the documented block's limit ("FM").
    if (whole && c.tag(MORE_FONTS_TAG)) {
        uint16_t m = 0;
        std::vector<std::pair<uint16_t, saved_font>> more;
        whole = c.word(m) && read_fonts(c, m, m, more);
        for (auto& [id, f] : more) whole = whole && c.text(f.file, MAX_FONT_FILE_NAME);
        if (whole && out.fonts_listed && fonts.size() == MAX_SAVED_FONTS)
            fonts.insert(fonts.end(), more.begin(), more.end());
    }
    // A port name longer than its block ("PN").
    if (whole && c.tag(PORT_NAME_TAG)) {
        std::string name;
        if (c.text(name, MAX_PORT_NAME) && name.size() > STATE_NAME_READ && name_field.size() == STATE_NAME_READ &&
            name.compare(0, STATE_NAME_READ, name_field) == 0)
            out.items.user.port.name = name;
    }
    for (auto& [id, f] : fonts) r.fonts[id] = std::move(f);
}

// A device name typed as a file ("LPT1") stays as it is, and so does a name
// that would not fit the name block when joined to the folder.
std::string name_to_write(const saved_port& port) {
    if (port.index != PORT_FILE || device_path(port.name) != port.name) return port.name;
    const std::string whole = absolute_file_name(port.name);
    return whole.size() < STATE_NAME_BYTES ? whole : port.name;
}

}  // namespace

bool read_state_layout(const std::string& bytes, const std::string& program_dir, state_layout& out) {
    out = state_layout{};
    out.items.user = default_user();
    out.items.record = default_record();
    cursor c{bytes};
    std::string header;
    // A short header is none.
    if (!c.take(STATE_HEADER_BYTES, header)) header.assign(STATE_HEADER_BYTES, '\0');
    const uint8_t* h = reinterpret_cast<const uint8_t*>(header.data());
    const bool tag_new = header.compare(2, 2, TAG_NEW) == 0;
    const bool tag_old = header.compare(2, 2, TAG_OLD) == 0;
    if (h[0] > MAX_PREV_FORMAT || static_cast<uint8_t>(h[0] + h[1]) != 0 || !(tag_new || tag_old)) {
        out = state_layout{};
        out.items.user = default_user();
        out.items.record = default_record();
        return false;
    }
    out.format = h[0];
    user_items& u = out.items.user;
    record_items& r = out.items.record;
    const uint8_t header_mode = h[5] & HEADER_MODE_BITS;
    r.mode = mode_from_number(header_mode) != MODE_NONE ? mode_from_number(header_mode) : MODE_KELM;
    for (const family_traits& t : family_table)
        if (t.known_flag) u.paths[t.family].known = (h[5] & t.known_flag) != 0;

    u.port.index = h[4] > PORT_FILE ? 0 : h[4];
    if (tag_old && !is_device_port(u.port.index)) u.port.index = 0;
    std::string name_field;
    if (tag_new && named_port(u.port.index)) {
        std::string block = c.up_to(STATE_NAME_BYTES);
        name_field = block.substr(0, std::min<size_t>(block.size(), STATE_NAME_READ));
        u.port.name = name_field.substr(0, strnlen(name_field.data(), name_field.size()));
        if (u.port.name.size() != STATE_NAME_READ) name_field.clear();
    }
    for (font_family f : SAVED_PATH_FAMILIES) {
        saved_path& p = u.paths[f];
        p.field = c.up_to(FONT_PATH_FIELD);
        p.field.resize(FONT_PATH_FIELD, '\0');
        if (!field_acceptable(p.field)) clear_path(p);
    }
    if (tag_old) {
        for (saved_path& p : u.paths) {
            const size_t n = strnlen(p.field.data(), FONT_PATH_FIELD);
            const bool is_program_dir =
                program_dir.size() >= n && strncasecmp(p.field.data(), program_dir.c_str(), n) == 0;
            if (is_program_dir) clear_path(p);
            else p.known = 1;
        }
    }
    std::string words;
    if (!c.take(2 * STATE_FORM_VALUES, words)) return true;
    std::vector<uint16_t> read;
    for (int i = 0; i < STATE_FORM_VALUES; ++i)
        read.push_back(read_le16(reinterpret_cast<const uint8_t*>(words.data() + 2 * i)));
    r.values = values_taken(read);
    read_font_blocks(c, header_mode, name_field, out);
    return true;
}

std::string write_state_layout(const state_layout& in) {
    const user_items& u = in.items.user;
    const record_items& r = in.items.record;
    std::string s;
    s += static_cast<char>(in.format);
    s += static_cast<char>((256 - in.format) & 0xFF);
    s += TAG_NEW;
    s += static_cast<char>(u.port.index);
    uint8_t flags = static_cast<uint8_t>(r.mode & HEADER_MODE_BITS);
    for (const family_traits& t : family_table)
        if (u.paths[t.family].known) flags = static_cast<uint8_t>(flags | t.known_flag);
    s += static_cast<char>(flags);
    const std::string name = named_port(u.port.index) ? name_to_write(u.port) : std::string();
    if (named_port(u.port.index)) {
        std::string block = name.substr(0, STATE_NAME_READ);
        block.resize(STATE_NAME_BYTES, '\0');
        s += block;
    }
    for (font_family f : SAVED_PATH_FAMILIES) {
        std::string field = u.paths[f].field;
        field.resize(FONT_PATH_FIELD, '\0');
        s += field;
    }
    for (size_t i = 0; i < STATE_FORM_VALUES; ++i) append_le16(s, i < r.values.size() ? r.values[i] : 0);

    // The documented font block holds the first fonts, the rest follow.
    std::vector<const saved_font*> listed, more;
    if (has_font_block(r.mode)) {
        for (const auto& [id, f] : r.fonts) (listed.size() < MAX_SAVED_FONTS ? listed : more).push_back(&f);
    }
    if (!listed.empty()) {
        append_le16(s, static_cast<uint16_t>(r.mode));
        append_le16(s, static_cast<uint16_t>(listed.size()));
        append_fonts(s, listed);
    }
    const std::vector<type1_download> none;
    const std::vector<type1_download>& type1 = r.mode == MODE_POSTSCRIPT ? r.type1 : none;
    bool any_file = !type1.empty();
    for (const saved_font* f : listed) any_file = any_file || !f->file.empty();
    if (any_file) {
        s += FONT_FILES_TAG;
        append_le16(s, static_cast<uint16_t>(listed.size()));
        for (const saved_font* f : listed) append_text(s, f->file);
        append_le16(s, static_cast<uint16_t>(type1.size()));
        for (const type1_download& d : type1) {
            append_text(s, d.file);
            append_text(s, d.name);
        }
    }
    bool long_folder = false;
    for (font_family f : SAVED_PATH_FAMILIES) long_folder = long_folder || !u.paths[f].whole.empty();
    if (long_folder || !more.empty() || name.size() > STATE_NAME_READ) {
        // The block of whole folders goes first, where older readers look
        // for it; the program's own blocks follow.
        if (long_folder) {
            s += FONT_PATHS_TAG;
            for (font_family f : SAVED_PATH_FAMILIES) {
                const std::string& whole = u.paths[f].whole;
                append_le16(s, static_cast<uint16_t>(whole.size()));
                s += whole;
            }
        }
        if (!more.empty()) {
            s += MORE_FONTS_TAG;
            append_le16(s, static_cast<uint16_t>(more.size()));
            append_fonts(s, more);
            for (const saved_font* f : more) append_text(s, f->file);
        }
        if (name.size() > STATE_NAME_READ) {
            s += PORT_NAME_TAG;
            append_text(s, name.substr(0, MAX_PORT_NAME));
        }
    }
    return s;
}
