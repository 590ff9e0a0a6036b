#include "state/printer_records.h"

#include "printer/port.h"
#include "state/printer_key.h"
#include "state/record_files.h"
#include "ui/window_table.h"

printer_records_state printer_records;

namespace {

constexpr form_id POWER_ON_FORMS[] = {FORM_KELM_DEFAULTS, FORM_HP_DEFAULTS, FORM_PLOTTER_DEFAULTS,
                                      FORM_COMMON_DEFAULTS};

void take_marked_forms(held_record& r) {
    for (int i = 0; i < 4; ++i) r.marked_forms[i] = form_table[POWER_ON_FORMS[i]].changed;
}

void give_marked_forms(const held_record& r) {
    for (int i = 0; i < 4; ++i) form_table[POWER_ON_FORMS[i]].changed = r.marked_forms[i];
}

// A default queue held before it was named takes its name once the
// print service has been asked.
void name_unnamed_queue() {
    printer_records_state& p = printer_records;
    if (!unresolved_key(p.in_use)) return;
    auto it = p.held.find(p.in_use);
    if (it == p.held.end()) return;
    const std::string named = printer_key(PORT_OTHER, p.in_use, true);
    if (named == p.in_use || p.held.count(named)) return;
    p.held[named] = it->second;
    p.held.erase(it);
    p.in_use = named;
}

}  // namespace

void reset_printer_records() { printer_records = printer_records_state{}; }

void hold_first_record(const std::string& key, const saved_port& port, const record_items& record) {
    printer_records = printer_records_state{};
    held_record& r = printer_records.held[key];
    r.loaded = r.now = record;
    r.port = port;
    printer_records.in_use = key;
}

void keep_record_in_use() {
    auto it = printer_records.held.find(printer_records.in_use);
    if (it == printer_records.held.end()) return;
    it->second.now = capture_record_items();
    take_marked_forms(it->second);
}

void use_printer_record(int index, const std::string& name) {
    name_unnamed_queue();
    const std::string key = printer_key(index, name);
    printer_records_state& p = printer_records;
    if (key == p.in_use) return;
    keep_record_in_use();
    auto it = p.held.find(key);
    if (it == p.held.end()) {
        const record_read read = read_record_file(record_file_path(key));
        held_record r;
        r.loaded = r.now = read.valid && read.key == key ? read.record : default_record();
        r.port = saved_port_of(index, name);
        it = p.held.emplace(key, r).first;
    }
    p.in_use = key;
    apply_record_items(it->second.now);
    give_marked_forms(it->second);
}

const held_record* held_record_of(const std::string& key) {
    auto it = printer_records.held.find(key);
    return it == printer_records.held.end() ? nullptr : &it->second;
}

std::string held_key_of(const saved_port& port) {
    for (const auto& [key, r] : printer_records.held)
        if (r.port == port) return key;
    return printer_key(port.index, port.name, false);
}

record_mark mark_record() { return {printer_records.in_use, capture_record_items()}; }

void undo_record_changes(const record_mark& mark) {
    if (mark.key == printer_records.in_use) {
        apply_record_items(mark.items);
        return;
    }
    auto it = printer_records.held.find(mark.key);
    if (it != printer_records.held.end()) it->second.now = mark.items;
}
