#include "state/state_file.h"

#include <functional>

#include "commands/program_files.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/printable_text.h"
#include "platform/program_location.h"
#include "printer/port.h"
#include "state/printer_key.h"
#include "state/printer_records.h"
#include "state/record_files.h"
#include "state/state_layout.h"
#include "state/state_place.h"
#include "ui/window_table.h"

state_file_state state_file;

void reset_state_file() {
    state_file = state_file_state{};
    reset_state_place();
    reset_printer_records();
}

namespace {

// The bytes of the file at `path`, if there is one.
bool read_state_bytes(const std::string& path, std::string& bytes) {
    int handle = path.empty() ? NO_HANDLE : file_open_read(path);
    if (handle < 0) return false;
    const bool read = file_read_bounded(handle, bytes, STATE_FILE_LIMIT);
    file_close(handle);
    return read;
}

user_items user_in_program() {
    user_items u;
    u.port = port_to_save();
    capture_font_folders(u);
    return u;
}

bool unsaved(const std::string& why) {
    state_file.unsaved_reason = why;
    return false;
}

// What a save writes: a file's new bytes, or its removal.
struct planned_write {
    std::string path;
    std::string bytes;
    bool remove = false;
};

// The record file of a printer other than the saved port's: written when
// its bytes change, removed when it holds no more than the defaults.
void plan_record_file(std::vector<planned_write>& plan, const std::string& key, int index, const record_items& record) {
    const std::string path = record_file_path(key);
    const record_read own = read_record_file(path);
    if (record == default_record()) {
        if (own.found) plan.push_back({path, {}, true});
        return;
    }
    const std::string bytes = record_file_bytes(key, index, record);
    if (!own.found || own.bytes != bytes) plan.push_back({path, bytes});
}

bool carry_out(const std::vector<planned_write>& plan) {
    for (const planned_write& w : plan) {
        if (w.remove) {
            if (!remove_users_own_file(w.path)) return unsaved("cannot remove " + shown_name(w.path));
            continue;
        }
        const size_t slash = w.path.rfind('/');
        if (slash != std::string::npos && !make_folders(w.path.substr(0, slash)))
            return unsaved("cannot make the folder " + shown_name(w.path.substr(0, slash)));
        // The lock is held: what a killed save left of this file goes.
        remove_stale_temp_files(w.path, true);
        if (!replace_file(w.path, w.bytes)) return unsaved("cannot write " + shown_name(w.path));
    }
    return true;
}

}  // namespace

bool state_changed() {
    if (!state_file.loaded) return true;
    keep_record_in_use();
    if (user_in_program() != state_file.loaded_user) return true;
    for (const auto& [key, r] : printer_records.held)
        if (!(r.now == r.loaded)) return true;
    return false;
}

std::string state_file_path() { return state_place.readable ? state_dir() + STATE_FILE_NAME : std::string(); }

saved_port port_to_save() {
    return state_file.port_aside ? state_file.kept : saved_port_of(output_port.port_index, output_port.port_name);
}

void keep_saved_port_aside() {
    if (state_file.port_aside) return;
    state_file.kept = port_to_save();
    state_file.port_aside = true;
}

void save_port_in_use() { state_file.port_aside = false; }

void load_state_file() {
    std::string bytes;
    state_file.loaded_found = read_state_bytes(state_file_path(), bytes);
    state_file.loaded_bytes = state_file.loaded_found ? bytes : std::string();
    state_layout layout;
    const bool valid = read_state_layout(bytes, program_files.dir, layout);
    record_items record;
    if (valid) {
        state_file.prev_format = layout.format;
        apply_font_folders(layout.items.user);
        const saved_port& port = layout.items.user.port;
        output_port.port_index = port.index;
        // Taken after the old-form rule, so that a cancelled name prompt goes
        // back to the port really in use, not to the one the old file named.
        output_port.previous_port_index = port.index;
        if (port.index == PORT_OTHER || port.index == PORT_FILE) output_port.port_name = port.name;
        record = layout.items.record;
        apply_record_items(record);
        window_table[W_MAIN].current = static_cast<uint8_t>(printer_mode.current_mode);
        state_file.fonts_listed = layout.fonts_listed;
    } else {
        record = capture_record_items();
        state_file.fonts_listed = false;
    }
    state_file.port_aside = false;
    state_file.loaded = true;
    state_file.loaded_user = user_in_program();
    const saved_port port = port_to_save();
    hold_first_record(printer_key(port.index, port.name, false), port, record);
}

bool save_state() {
    state_file.unsaved_reason.clear();
    if (printer_records.held.empty()) {
        const saved_port port = port_to_save();
        hold_first_record(printer_key(port.index, port.name, false), port, capture_record_items());
    }
    keep_record_in_use();
    const user_items mine = user_in_program();
    if (!state_place.writable) {
        if (!state_changed()) return true;
        return unsaved("neither the program's folder nor a state folder in the home folder can be written");
    }
    const std::string path = state_file_path();
    if (path.empty()) return unsaved("no folder takes " + std::string(STATE_FILE_NAME));
    // Every instance reads, changes and writes the files holding the lock,
    // and none writes without it.
    file_lock lock(path + STATE_LOCK_SUFFIX);
    if (!lock.held())
        return unsaved("the lock " + shown_name(path + STATE_LOCK_SUFFIX) + " could not be had: " + lock.reason());
    remove_stale_temp_files(path, true);

    std::string disk_bytes;
    const bool disk_found = read_state_bytes(path, disk_bytes);
    state_layout disk;
    const bool disk_valid = disk_found && read_state_layout(disk_bytes, program_files.dir, disk);
    // Another instance saved since this one read the files: what it changed
    // stays, unless this one changed the same item.
    const bool merging = state_file.loaded;
    const bool others_saved =
        merging && disk_valid && (disk_found != state_file.loaded_found || disk_bytes != state_file.loaded_bytes);
    const user_items user = others_saved ? merge_user_items(state_file.loaded_user, mine, disk.items.user) : mine;
    const std::string disk_key =
        disk_valid ? printer_key(disk.items.user.port.index, disk.items.user.port.name, false) : std::string();
    const std::string loaded_key = held_key_of(state_file.loaded_user.port);
    // What the files hold now of a printer's record.
    auto on_disk = [&](const std::string& key, const held_record* held) -> record_items {
        if (disk_valid && disk_key == key) return disk.items.record;
        // "prev.dat" gone or spoilt: nothing taken from it.
        if (!disk_valid && key == loaded_key && held) return held->loaded;
        const record_read own = read_record_file(record_file_path(key));
        if (own.valid && own.key == key) return own.record;
        if (own.found && held) return held->loaded;
        return default_record();
    };
    std::map<std::string, record_items> merged;
    for (const auto& [key, held] : printer_records.held)
        merged[key] = merging ? merge_record_items(held.loaded, held.now, on_disk(key, &held)) : held.now;

    const std::string saved_key = held_key_of(user.port);
    const record_items saved_record = merged.count(saved_key) ? merged[saved_key] : on_disk(saved_key, nullptr);
    std::vector<planned_write> plan;
    for (const auto& [key, held] : printer_records.held)
        if (key != saved_key) plan_record_file(plan, key, held.port.index, merged[key]);
    // The record "prev.dat" held goes to a file of its own when another
    // instance's port replaced it.
    if (disk_valid && disk_key != saved_key && !printer_records.held.count(disk_key))
        plan_record_file(plan, disk_key, disk.items.user.port.index, disk.items.record);
    state_layout out;
    out.format = state_file.prev_format;
    out.items = {user, saved_record};
    const std::string bytes = write_state_layout(out);
    const bool write_prev = !(disk_found && bytes == disk_bytes);
    if (write_prev) plan.push_back({path, bytes});
    // The saved printer's record is in "prev.dat" now.
    if (read_record_file(record_file_path(saved_key)).found) plan.push_back({record_file_path(saved_key), {}, true});
    if (plan.empty() && !write_prev) {
        // Nothing to write; what others saved is still taken over.
    } else if (!carry_out(plan)) {
        return false;
    }

    state_file.loaded = true;
    state_file.loaded_found = disk_found || write_prev;
    state_file.loaded_bytes = state_file.loaded_found ? bytes : std::string();
    state_file.loaded_user = user;
    for (auto& [key, held] : printer_records.held) held.loaded = held.now = merged[key];
    apply_font_folders(user);
    if (user.port != mine.port) {
        state_file.kept = user.port;
        state_file.port_aside = true;
    }
    apply_record_items(merged[printer_records.in_use]);
    return true;
}

std::string state_file_bytes() {
    keep_record_in_use();
    state_layout out;
    out.format = state_file.prev_format;
    out.items.user = user_in_program();
    const std::string key = held_key_of(out.items.user.port);
    const held_record* held = held_record_of(key);
    out.items.record = held && key != printer_records.in_use ? held->now : capture_record_items();
    return write_state_layout(out);
}

std::vector<recorded_printer> recorded_printers() {
    std::vector<recorded_printer> list;
    keep_record_in_use();
    const saved_port saved = port_to_save();
    const std::string saved_key = held_key_of(saved);
    const held_record* held = held_record_of(saved_key);
    list.push_back({saved, saved_key, held ? held->now : default_record(), true});
    for (const std::string& path : record_file_paths()) {
        const record_read r = read_record_file(path);
        if (!r.valid || r.key == saved_key) continue;
        const held_record* h = held_record_of(r.key);
        list.push_back({r.port, r.key, h ? h->now : r.record, false});
    }
    return list;
}

bool has_record(const std::string& key) {
    keep_record_in_use();
    const held_record* held = held_record_of(key);
    if (held && !(held->loaded == default_record() && held->now == default_record())) return true;
    const record_read own = read_record_file(record_file_path(key));
    return own.valid && own.key == key && !(own.record == default_record());
}
