#include "app/state_file.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "app/core_state.h"
#include "app/font_files_block.h"
#include "app/font_paths_block.h"
#include "app/mode_switch.h"
#include "app/printer_status.h"
#include "app/run_port.h"
#include "app/state_place.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_list.h"
#include "platform/byte_order.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/program_location.h"
#include "printer/port.h"
#include "ui/ids.h"
#include "ui/window_table.h"

state_file_state state_file;

void reset_state_file() {
    state_file = state_file_state{};
    reset_state_place();
}

namespace {

constexpr char TAG_NEW[] = "NR";
constexpr char TAG_OLD[] = "Nh";

bool named_port(int index) { return index == PORT_OTHER || index == PORT_FILE; }

// A device name typed as a file ("LPT1") stays as it is, and so does a name
// that would not fit the name block when joined to the folder.
std::string saved_port_name(int index, const std::string& name) {
    if (index != PORT_FILE || device_path(name) != name) return name;
    std::string whole = absolute_file_name(name);
    return whole.size() < STATE_NAME_BYTES ? whole : name;
}

// Reads exactly n bytes.
bool read_exact(int handle, void* buf, size_t n) {
    return file_read(handle, buf, n) == static_cast<long>(n);
}

// A stored path is kept only when it is terminated inside its field, not
// empty, and made of characters 0x21 to 0xD8.
bool path_acceptable(const char* field) {
    size_t n = strnlen(field, FONT_PATH_FIELD);
    if (n == 0 || n == FONT_PATH_FIELD) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(field[i]);
        if (c < 0x21 || c > 0xD8) return false;
    }
    return true;
}

void clear_path(font_family family) {
    std::memset(font_path_field(family), 0, FONT_PATH_FIELD);
    set_font_path_known(family, 0);
}

// The font position after a font source runs up to a limit set by the
// source: 99 for downloaded fonts, the resident count, or 32 for a card
// slot (one more than the form itself allows).
void apply_position_limit(form_id form, int source_field, uint16_t resident_limit) {
    field_def* fields = form_table[form].fields;
    uint16_t source = fields[source_field].value;
    fields[source_field + 1].limit = source == 0 ? 99 : source == 1 ? resident_limit : 32;
}

void take_form_values(const uint8_t* words) {
    for (int i = 0; i < STATE_FORM_VALUES; ++i) {
        form_value_place at = form_value_field(i);
        field_def* fields = form_table[at.form].fields;
        if (!fields) continue;
        field_def& f = fields[at.field];
        uint16_t v = read_le16(words + 2 * i);
        if (v < f.limit) {
            f.value = v;
            f.saved = v;
        }
        if (i == 7) apply_position_limit(FORM_KELM_DEFAULTS, 7, 10);
        if (i == 11) apply_position_limit(FORM_HP_DEFAULTS, 2, 12);
    }
}

// Reads the downloaded-font block at file offset `at` and asks whether the
// printer kept the fonts.
void load_font_block(int handle, int64_t at, uint8_t header_mode) {
    uint8_t word[2];
    if (!read_exact(handle, word, 2) || read_le16(word) != header_mode) return;
    if (!read_exact(handle, word, 2)) return;
    const int stored = read_le16(word);
    const int n = stored > MAX_SAVED_FONTS ? MAX_SAVED_FONTS : stored;
    if (n == 0) return;
    if (!allocate_downloaded_fonts(n)) {
        forget_downloaded_font(0);
        return;
    }
    bool ok = read_exact(handle, downloaded_fonts.lines.get(), static_cast<size_t>(n) * LIST_SLOT);
    // The lines beyond the limit are passed over, so that the records taken
    // are those of the lines taken.
    if (ok && stored > n) ok = file_seek(handle, at + 4 + static_cast<int64_t>(stored) * LIST_SLOT) >= 0;
    std::vector<uint8_t> records(static_cast<size_t>(n) * DOWNLOADED_FONT_BYTES);
    ok = ok && read_exact(handle, records.data(), records.size());
    if (!ok) {
        forget_downloaded_font(0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        decode_downloaded_font(records.data() + static_cast<size_t>(i) * DOWNLOADED_FONT_BYTES,
                               downloaded_fonts.records[i]);
        downloaded_fonts.lines[i].text[DOWNLOADED_LINE_LEN] = '\0';
    }
    if (state_file.fonts_unasked || ask_printer_status() == 1) {
        downloaded_fonts.count = static_cast<uint16_t>(n);
        show_downloaded_in_windows();
    } else {
        forget_downloaded_font(0);
    }
}

}  // namespace

form_value_place form_value_field(int i) {
    if (i < 9) return {FORM_KELM_DEFAULTS, i};
    if (i < 13) return {FORM_HP_DEFAULTS, i - 9};
    if (i < 16) return {FORM_PLOTTER_DEFAULTS, i - 13};
    return {FORM_COMMON_DEFAULTS, i - 16};
}

std::string state_file_bytes() {
    std::string s;
    const uint8_t format = state_file.prev_format;
    s += static_cast<char>(format);
    s += static_cast<char>((256 - format) & 0xFF);
    s += TAG_NEW;
    int port_index = 0;
    std::string port_name;
    port_to_save(port_index, port_name);
    s += static_cast<char>(port_index);
    uint8_t flags = static_cast<uint8_t>(printer_mode.current_mode & 0x0F);
    for (int f = 0; f < FONT_FAMILIES; ++f)
        if (font_path_known(f)) flags = static_cast<uint8_t>(flags | 1 << (4 + f));
    s += static_cast<char>(flags);
    if (named_port(port_index)) {
        std::string name = saved_port_name(port_index, port_name).substr(0, STATE_NAME_BYTES - 1);
        name.resize(STATE_NAME_BYTES, '\0');
        s += name;
    }
    for (int f : SAVED_PATH_FAMILIES) s.append(font_path_field(f), FONT_PATH_FIELD);
    for (int i = 0; i < STATE_FORM_VALUES; ++i) {
        form_value_place at = form_value_field(i);
        const field_def* fields = form_table[at.form].fields;
        append_le16(s, fields ? fields[at.field].value : 0);
    }
    const emulation_mode mode = printer_mode.current_mode;
    const int n = downloaded_fonts.count;
    if ((mode == MODE_KELM || mode == MODE_HP) && n != 0) {
        append_le16(s, static_cast<uint16_t>(mode));
        append_le16(s, static_cast<uint16_t>(n));
        s.append(downloaded_fonts.lines[0].text, static_cast<size_t>(n) * LIST_SLOT);
        uint8_t record[DOWNLOADED_FONT_BYTES];
        for (int i = 0; i < n; ++i) {
            encode_downloaded_font(downloaded_fonts.records[i], record);
            s.append(reinterpret_cast<const char*>(record), sizeof record);
        }
    }
    s += font_files_block(mode, (mode == MODE_KELM || mode == MODE_HP) ? n : 0);
    s += font_paths_block();
    return s;
}

std::string state_file_path() { return state_place.readable ? state_dir() + STATE_FILE_NAME : std::string(); }

bool save_state() { return replace_file(state_file_path(), state_file_bytes()); }

namespace {

void load_saved_state() {
    uint8_t header[STATE_HEADER_BYTES] = {};
    int handle = file_open_read(state_file_path());
    if (handle >= 0 && !read_exact(handle, header, sizeof header)) std::memset(header, 0, sizeof header);
    const bool tag_new = header[2] == TAG_NEW[0] && header[3] == TAG_NEW[1];
    const bool tag_old = header[2] == TAG_OLD[0] && header[3] == TAG_OLD[1];
    if (header[0] > MAX_PREV_FORMAT || static_cast<uint8_t>(header[0] + header[1]) != 0 || !(tag_new || tag_old)) {
        if (handle >= 0) file_close(handle);
        return;
    }
    state_file.prev_format = header[0];

    const uint8_t header_mode = header[5] & 0x0F;
    printer_mode.current_mode = mode_from_number(header_mode) != MODE_NONE ? mode_from_number(header_mode) : MODE_KELM;
    for (int f = 0; f < FONT_FAMILIES; ++f) set_font_path_known(f, header[5] >> (4 + f) & 1);
    window_table[W_MAIN].current = static_cast<uint8_t>(printer_mode.current_mode);

    output_port.port_index = header[4] > PORT_FILE ? 0 : header[4];
    if (tag_old && !is_device_port(output_port.port_index)) output_port.port_index = 0;
    // Taken after the old-form rule, so that a cancelled name prompt goes
    // back to the port really in use, not to the one the old file named.
    output_port.previous_port_index = output_port.port_index;
    if (tag_new && named_port(output_port.port_index)) {
        char name[STATE_NAME_READ + 1] = {};
        file_read(handle, name, STATE_NAME_READ);
        output_port.port_name = name;
        file_seek(handle, STATE_HEADER_BYTES + STATE_NAME_BYTES);
    }

    int64_t at = STATE_HEADER_BYTES + (tag_new && named_port(output_port.port_index) ? STATE_NAME_BYTES : 0);
    for (int f : SAVED_PATH_FAMILIES) {
        at += FONT_PATH_FIELD;
        char field[FONT_PATH_FIELD] = {};
        file_read(handle, field, sizeof field);
        std::memcpy(font_path_field(f), field, sizeof field);
        if (!path_acceptable(field)) clear_path(f);
    }
    if (tag_old) {
        for (int f = 0; f < FONT_FAMILIES; ++f) {
            const char* path = font_path_field(f);
            size_t n = strnlen(path, FONT_PATH_FIELD);
            bool is_program_dir = program_files.dir.size() >= n && strncasecmp(path, program_files.dir.c_str(), n) == 0;
            if (is_program_dir) clear_path(f);
            else set_font_path_known(f, 1);
        }
    }

    uint8_t words[2 * STATE_FORM_VALUES];
    if (!read_exact(handle, words, sizeof words)) {
        file_close(handle);
        return;
    }
    take_form_values(words);
    const int64_t values_end = at + static_cast<int64_t>(sizeof words);
    const bool fonts = !program_run.command_line_switch || state_file.fonts_unasked;
    if (fonts) load_font_block(handle, values_end, header_mode);
    load_font_paths_block(handle, load_font_files_block(handle, values_end, header_mode, fonts));
    file_close(handle);
}

}  // namespace

void load_state() {
    load_saved_state();
    take_run_port();
}
