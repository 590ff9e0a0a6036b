#include "app/action_record.h"

#include "state/printer_records.h"

namespace {

struct action_record_state {
    record_mark at_start;  // before the action under way
    bool have_last = false;
    record_mark before, after;  // around the last action that went
    std::string name;
};

action_record_state record;

// The record of the printer `key` as it stands now.
record_items record_now(const std::string& key) {
    if (key == printer_records.in_use) return mark_record().items;
    const held_record* held = held_record_of(key);
    return held ? held->now : record_items{};
}

// Puts back what went from `before` to `after` in the record of their
// printer; whatever changed since stays as it is now.
void undo(const record_mark& before, const record_mark& after) {
    if (before.key != after.key) return;
    undo_record_changes({before.key, merge_record_items(after.items, record_now(before.key), before.items)});
}

}  // namespace

void reset_action_record() { record = action_record_state{}; }

void mark_action_start() { record.at_start = mark_record(); }

bool note_action_end(bool wrote, bool cut, const std::string& name) {
    if (wrote && cut) {
        undo(record.at_start, mark_record());
        record.have_last = false;
    } else if (wrote) {
        record.before = record.at_start;
        record.after = mark_record();
        record.name = name;
        record.have_last = true;
    }
    mark_action_start();
    return wrote && cut;
}

bool undo_cut_action() {
    if (!record.have_last) return false;
    undo(record.before, record.after);
    record.have_last = false;
    mark_action_start();
    return true;
}

const std::string& last_action_name() { return record.name; }
