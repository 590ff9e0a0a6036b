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
#include "app/state_merge.h"
#include "app/state_place.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_list.h"
#include "platform/byte_order.h"
#include "platform/file_lock.h"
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
std::string saved_port_name() {
    const std::string& name = output_port.port_name;
    if (output_port.port_index != PORT_FILE || device_path(name) != name) return name;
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

// Reads the downloaded-font block at file offset `at`; true when it gave a
// font list.
bool load_font_block(int handle, int64_t at, uint8_t header_mode) {
    uint8_t word[2];
    if (!read_exact(handle, word, 2) || read_le16(word) != header_mode) return false;
    if (!read_exact(handle, word, 2)) return false;
    const int stored = read_le16(word);
    const int n = stored > MAX_SAVED_FONTS ? MAX_SAVED_FONTS : stored;
    if (n == 0) return false;
    if (!allocate_downloaded_fonts(n)) {
        forget_downloaded_font(0);
        return false;
    }
    bool ok = read_exact(handle, downloaded_fonts.lines.get(), static_cast<size_t>(n) * LIST_SLOT);
    // The lines beyond the limit are passed over, so that the records taken
    // are those of the lines taken.
    if (ok && stored > n) ok = file_seek(handle, at + 4 + static_cast<int64_t>(stored) * LIST_SLOT) >= 0;
    std::vector<uint8_t> records(static_cast<size_t>(n) * DOWNLOADED_FONT_BYTES);
    ok = ok && read_exact(handle, records.data(), records.size());
    if (!ok) {
        forget_downloaded_font(0);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        decode_downloaded_font(records.data() + static_cast<size_t>(i) * DOWNLOADED_FONT_BYTES,
                               downloaded_fonts.records[i]);
        downloaded_fonts.lines[i].text[DOWNLOADED_LINE_LEN] = '\0';
    }
    downloaded_fonts.count = static_cast<uint16_t>(n);
    show_downloaded_in_windows();
    return true;
}

// The bytes of the file at `path`, if there is one.
bool read_state_bytes(const std::string& path, std::string& bytes) {
    int handle = path.empty() ? NO_HANDLE : file_open_read(path);
    if (handle < 0) return false;
    const bool read = file_read_bounded(handle, bytes, STATE_FILE_LIMIT);
    file_close(handle);
    return read;
}

// What the bytes of a state file gave.
enum class taken { nothing, state, state_and_fonts };

// Takes what valid state file bytes hold, the remembered fonts without a
// question; nothing for bytes that are not a state file.
taken take_state_bytes(const std::string& bytes);

// Another instance saved the file since this one loaded it: its changes
// are taken over, except where this instance changed the same thing.
void take_over_saved(const std::string& on_disk) {
    const state_items mine = capture_state_items();
    const uint8_t format = state_file.prev_format;
    forget_downloaded_font(0);
    if (take_state_bytes(on_disk) == taken::nothing) {
        apply_state_items(mine);  // not a state file: written over
        return;
    }
    const state_items saved = capture_state_items();
    apply_state_items(merge_state_items(state_file.loaded_items, mine, saved));
    state_file.prev_format = format;
    apply_position_limit(FORM_KELM_DEFAULTS, 7, 10);
    apply_position_limit(FORM_HP_DEFAULTS, 2, 12);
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
    s += static_cast<char>(output_port.port_index);
    uint8_t flags = static_cast<uint8_t>(printer_mode.current_mode & 0x0F);
    for (int f = 0; f < FONT_FAMILIES; ++f)
        if (font_path_known(f)) flags = static_cast<uint8_t>(flags | 1 << (4 + f));
    s += static_cast<char>(flags);
    if (named_port(output_port.port_index)) {
        std::string name = saved_port_name().substr(0, STATE_NAME_BYTES - 1);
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

bool save_state() {
    const std::string path = state_file_path();
    if (path.empty()) return false;
    // Every instance reads, changes and writes the file holding the lock.
    file_lock lock(path + STATE_LOCK_SUFFIX);
    // The port of the run is not saved: the file's own port is.
    const run_port_aside aside;
    remove_stale_temp_files(path, lock.held());
    std::string on_disk;
    const bool found = read_state_bytes(path, on_disk);
    if (state_file.loaded && (found != state_file.loaded_found || on_disk != state_file.loaded_bytes))
        take_over_saved(on_disk);
    const std::string bytes = state_file_bytes();
    // Nothing changed: the file stays as it is.
    if (found && bytes == on_disk) return true;
    if (!replace_file(path, bytes)) return false;
    state_file.loaded = true;
    state_file.loaded_found = true;
    state_file.loaded_bytes = bytes;
    state_file.loaded_items = capture_state_items();
    return true;
}

void load_state() {
    std::string bytes;
    state_file.loaded_found = read_state_bytes(state_file_path(), bytes);
    state_file.loaded_bytes = state_file.loaded_found ? bytes : std::string();
    const bool listed = take_state_bytes(bytes) == taken::state_and_fonts;
    // What was loaded, fonts and all: what the save compares with.
    state_file.loaded = true;
    state_file.loaded_items = capture_state_items();
    if (program_run.command_line_switch && !state_file.fonts_unasked) {
        if (listed) forget_downloaded_font(0);  // a mode switch forgets them
    } else if (listed && !state_file.fonts_unasked && ask_printer_status() != 1) {
        forget_downloaded_font(0);
    }
    take_run_port();
}

namespace {

taken take_state_bytes(const std::string& bytes) {
    uint8_t header[STATE_HEADER_BYTES] = {};
    int handle = bytes.empty() ? NO_HANDLE : file_from_bytes(bytes);
    if (handle >= 0 && !read_exact(handle, header, sizeof header)) std::memset(header, 0, sizeof header);
    const bool tag_new = header[2] == TAG_NEW[0] && header[3] == TAG_NEW[1];
    const bool tag_old = header[2] == TAG_OLD[0] && header[3] == TAG_OLD[1];
    if (header[0] > MAX_PREV_FORMAT || static_cast<uint8_t>(header[0] + header[1]) != 0 || !(tag_new || tag_old)) {
        if (handle >= 0) file_close(handle);
        return taken::nothing;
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
        return taken::state;
    }
    take_form_values(words);
    const int64_t values_end = at + static_cast<int64_t>(sizeof words);
    const bool listed = load_font_block(handle, values_end, header_mode);
    load_font_paths_block(handle, load_font_files_block(handle, values_end, header_mode, true));
    file_close(handle);
    return listed ? taken::state_and_fonts : taken::state;
}

}  // namespace
