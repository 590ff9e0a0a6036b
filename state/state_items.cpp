#include "state/state_items.h"

#include <cstring>

#include "printer/port.h"
#include "settings/forms.h"
#include "state/form_values.h"
#include "ui/window_table.h"

namespace {

template <class T>
const T& pick(const T& loaded, const T& mine, const T& saved) {
    return mine == loaded ? saved : mine;
}

template <class Key, class Value>
std::map<Key, Value> pick_each(const std::map<Key, Value>& loaded, const std::map<Key, Value>& mine,
                               const std::map<Key, Value>& saved) {
    std::map<Key, Value> result;
    auto keys = loaded;
    keys.insert(mine.begin(), mine.end());
    keys.insert(saved.begin(), saved.end());
    for (const auto& [key, unused] : keys) {
        auto l = loaded.find(key), m = mine.find(key), d = saved.find(key);
        const bool same = (l == loaded.end()) == (m == mine.end()) && (m == mine.end() || m->second == l->second);
        auto from = same ? d : m;
        if (from != (same ? saved.end() : mine.end())) result.emplace(key, from->second);
    }
    return result;
}

// A Type 1 font is known by its name (the printer holds it once), or by
// its file when it has none.
std::string type1_key(const type1_download& d) { return d.name.empty() ? "\x01" + d.file : d.name; }

std::map<std::string, std::string> by_name(const std::vector<type1_download>& list) {
    std::map<std::string, std::string> m;
    for (const type1_download& d : list) m[type1_key(d)] = d.file;
    return m;
}

// In the order of `first`, then of `second`.
std::vector<type1_download> in_order(const std::map<std::string, std::string>& wanted,
                                     const std::vector<type1_download>& first,
                                     const std::vector<type1_download>& second) {
    std::vector<type1_download> list;
    std::map<std::string, std::string> left = wanted;
    for (const auto* from : {&first, &second}) {
        for (const type1_download& d : *from) {
            auto it = left.find(type1_key(d));
            if (it == left.end()) continue;
            list.push_back({d.name, it->second});
            left.erase(it);
        }
    }
    return list;
}

void apply_position_limits() {
    apply_position_limit(FORM_KELM_DEFAULTS, 7, 10);
    apply_position_limit(FORM_HP_DEFAULTS, 2, 12);
}

}  // namespace

saved_port saved_port_of(int index, const std::string& name) {
    return {index, index == PORT_OTHER || index == PORT_FILE ? name : std::string()};
}

record_items default_record() {
    record_items r;
    for (int i = 0; i < STATE_FORM_VALUES; ++i) {
        const form_value_place at = form_value_field(i);
        r.values.push_back(initial_field(at.form, at.field).value);
    }
    return r;
}

user_items default_user() {
    user_items u;
    for (saved_path& p : u.paths) p.field.assign(FONT_PATH_FIELD, '\0');
    return u;
}

record_items capture_record_items() {
    record_items r;
    r.mode = printer_mode.current_mode;
    r.values.reserve(STATE_FORM_VALUES);
    for (int i = 0; i < STATE_FORM_VALUES; ++i) {
        const form_value_place at = form_value_field(i);
        const field_def* fields = form_table[at.form].fields;
        r.values.push_back(fields ? fields[at.field].value : 0);
    }
    for (int i = 0; i < downloaded_fonts.count; ++i) {
        uint8_t record[DOWNLOADED_FONT_BYTES];
        encode_downloaded_font(downloaded_fonts.records[i], record);
        r.fonts[downloaded_fonts.records[i].id] = {std::string(reinterpret_cast<const char*>(record), sizeof record),
                                                   std::string(downloaded_fonts.lines[i].text, DOWNLOADED_LINE_LEN),
                                                   downloaded_font_file(i)};
    }
    r.type1 = downloaded_fonts.type1;
    return r;
}

void apply_record_items(const record_items& r) {
    printer_mode.current_mode = mode_from_number(r.mode) != MODE_NONE ? mode_from_number(r.mode) : MODE_KELM;
    for (int i = 0; i < STATE_FORM_VALUES && static_cast<size_t>(i) < r.values.size(); ++i) {
        const form_value_place at = form_value_field(i);
        field_def* fields = form_table[at.form].fields;
        if (fields) fields[at.field].value = fields[at.field].saved = r.values[static_cast<size_t>(i)];
    }
    apply_position_limits();
    forget_downloaded_font(0);
    if (!r.fonts.empty() && allocate_downloaded_fonts(static_cast<int>(r.fonts.size()))) {
        std::vector<std::string> files;
        int i = 0;
        for (const auto& [id, font] : r.fonts) {
            decode_downloaded_font(reinterpret_cast<const uint8_t*>(font.record.data()), downloaded_fonts.records[i]);
            std::memcpy(downloaded_fonts.lines[i].text, font.line.data(), DOWNLOADED_LINE_LEN);
            downloaded_fonts.lines[i].text[DOWNLOADED_LINE_LEN] = '\0';
            files.push_back(font.file);
            ++i;
        }
        downloaded_fonts.count = static_cast<uint16_t>(i);
        set_downloaded_font_files(std::move(files));
    }
    downloaded_fonts.type1 = r.type1;
    show_downloaded_in_windows();
}

void capture_font_folders(user_items& u) {
    for (const family_traits& t : family_table) {
        const font_family f = t.family;
        u.paths[f] = {std::string(font_path_field(f), FONT_PATH_FIELD), long_font_path(f), font_path_known(f)};
    }
}

void apply_font_folders(const user_items& u) {
    for (const family_traits& t : family_table) {
        const font_family f = t.family;
        const saved_path& p = u.paths[f];
        std::memset(font_path_field(f), 0, FONT_PATH_FIELD);
        std::memcpy(font_path_field(f), p.field.data(), std::min<size_t>(p.field.size(), FONT_PATH_FIELD));
        set_long_font_path(f, p.whole);
        set_font_path_known(f, p.known);
    }
}

user_items merge_user_items(const user_items& loaded, const user_items& mine, const user_items& saved) {
    user_items r;
    r.port = pick(loaded.port, mine.port, saved.port);
    for (const family_traits& t : family_table)
        r.paths[t.family] = pick(loaded.paths[t.family], mine.paths[t.family], saved.paths[t.family]);
    return r;
}

record_items merge_record_items(const record_items& loaded, const record_items& mine, const record_items& saved) {
    record_items r;
    r.mode = pick(loaded.mode, mine.mode, saved.mode);
    r.values = mine.values;
    for (size_t i = 0; i < r.values.size() && i < loaded.values.size() && i < saved.values.size(); ++i)
        r.values[i] = pick(loaded.values[i], mine.values[i], saved.values[i]);
    if (r.mode == mine.mode && r.mode == saved.mode) {
        r.fonts = pick_each(loaded.fonts, mine.fonts, saved.fonts);
        r.type1 = in_order(pick_each(by_name(loaded.type1), by_name(mine.type1), by_name(saved.type1)), mine.type1,
                           saved.type1);
    } else if (r.mode == mine.mode) {
        r.fonts = mine.fonts;
        r.type1 = mine.type1;
    } else {
        r.fonts = saved.fonts;
        r.type1 = saved.type1;
    }
    return r;
}
