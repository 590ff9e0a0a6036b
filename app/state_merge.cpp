#include "app/state_merge.h"

#include <cstring>

#include "app/mode_switch.h"
#include "commands/emulation_mode.h"
#include "app/state_file.h"
#include "printer/port.h"
#include "ui/window_table.h"

namespace {

bool named_port(int index) { return index == PORT_OTHER || index == PORT_FILE; }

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

std::map<std::string, std::string> by_file(const std::vector<type1_download>& list) {
    std::map<std::string, std::string> m;
    for (const type1_download& d : list) m.emplace(d.file, d.name);
    return m;
}

// In the order of `first`, then of `second`.
std::vector<type1_download> in_order(const std::map<std::string, std::string>& wanted,
                                     const std::vector<type1_download>& first, const std::vector<type1_download>& second) {
    std::vector<type1_download> list;
    std::map<std::string, std::string> left = wanted;
    for (const auto* from : {&first, &second}) {
        for (const type1_download& d : *from) {
            auto it = left.find(d.file);
            if (it == left.end()) continue;
            list.push_back({it->second, it->first});
            left.erase(it);
        }
    }
    return list;
}

}  // namespace

state_items capture_state_items() {
    state_items s;
    s.mode = printer_mode.current_mode;
    s.port = saved_port{output_port.port_index, named_port(output_port.port_index) ? output_port.port_name : std::string()};
    for (int f = 0; f < FONT_FAMILIES; ++f)
        s.paths[static_cast<size_t>(f)] = {std::string(font_path_field(f), FONT_PATH_FIELD), long_font_path(f),
                                           font_path_known(f)};
    for (int i = 0; i < STATE_FORM_VALUES; ++i) {
        form_value_place at = form_value_field(i);
        const field_def* fields = form_table[at.form].fields;
        s.values.push_back(fields ? fields[at.field].value : 0);
    }
    for (int i = 0; i < downloaded_fonts.count; ++i) {
        uint8_t record[DOWNLOADED_FONT_BYTES];
        encode_downloaded_font(downloaded_fonts.records[i], record);
        s.fonts[downloaded_fonts.records[i].id] = {std::string(reinterpret_cast<const char*>(record), sizeof record),
                                                   std::string(downloaded_fonts.lines[i].text, DOWNLOADED_LINE_LEN),
                                                   downloaded_font_file(i)};
    }
    s.type1 = downloaded_fonts.type1;
    return s;
}

void apply_state_items(const state_items& s) {
    printer_mode.current_mode = mode_from_number(s.mode) != MODE_NONE ? mode_from_number(s.mode) : MODE_KELM;
    output_port.port_index = s.port.index;
    if (named_port(s.port.index)) output_port.port_name = s.port.name;
    for (int f = 0; f < FONT_FAMILIES; ++f) {
        const saved_path& p = s.paths[static_cast<size_t>(f)];
        std::memcpy(font_path_field(f), p.field.data(), FONT_PATH_FIELD);
        set_long_font_path(f, p.whole);
        set_font_path_known(f, p.known);
    }
    for (int i = 0; i < STATE_FORM_VALUES && static_cast<size_t>(i) < s.values.size(); ++i) {
        form_value_place at = form_value_field(i);
        field_def* fields = form_table[at.form].fields;
        if (fields) fields[at.field].value = fields[at.field].saved = s.values[static_cast<size_t>(i)];
    }
    forget_downloaded_font(0);
    if (!s.fonts.empty() && allocate_downloaded_fonts(static_cast<int>(s.fonts.size()))) {
        std::vector<std::string> files;
        int i = 0;
        for (const auto& [id, font] : s.fonts) {
            decode_downloaded_font(reinterpret_cast<const uint8_t*>(font.record.data()), downloaded_fonts.records[i]);
            std::memcpy(downloaded_fonts.lines[i].text, font.line.data(), DOWNLOADED_LINE_LEN);
            files.push_back(font.file);
            ++i;
        }
        downloaded_fonts.count = static_cast<uint16_t>(i);
        set_downloaded_font_files(std::move(files));
    }
    downloaded_fonts.type1 = s.type1;
    show_downloaded_in_windows();
}

state_items merge_state_items(const state_items& loaded, const state_items& mine, const state_items& saved) {
    state_items r;
    r.mode = pick(loaded.mode, mine.mode, saved.mode);
    r.port = pick(loaded.port, mine.port, saved.port);
    for (size_t f = 0; f < r.paths.size(); ++f) r.paths[f] = pick(loaded.paths[f], mine.paths[f], saved.paths[f]);
    r.values = mine.values;
    for (size_t i = 0; i < r.values.size() && i < loaded.values.size() && i < saved.values.size(); ++i)
        r.values[i] = pick(loaded.values[i], mine.values[i], saved.values[i]);
    if (r.mode == mine.mode && r.mode == saved.mode) {
        r.fonts = pick_each(loaded.fonts, mine.fonts, saved.fonts);
        r.type1 = in_order(pick_each(by_file(loaded.type1), by_file(mine.type1), by_file(saved.type1)), mine.type1,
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
