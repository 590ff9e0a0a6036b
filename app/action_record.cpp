#include "app/action_record.h"

#include "app/state_merge.h"

namespace {

struct action_record_state {
    state_items at_start;  // before the action under way
    bool have_last = false;
    state_items before, after;  // around the last action that went
    std::string name;
};

action_record_state record;

// Puts back what went from `before` to `after`; whatever changed since
// stays as it is now. The port and the font folders are not the printer's.
void undo(const state_items& before, const state_items& after) {
    const state_items now = capture_state_items();
    state_items undone = merge_state_items(after, now, before);
    undone.port = now.port;
    undone.paths = now.paths;
    apply_state_items(undone);
}

}  // namespace

void reset_action_record() { record = action_record_state{}; }

void mark_action_start() { record.at_start = capture_state_items(); }

void note_action_end(bool wrote, bool cut, const std::string& name) {
    if (wrote && cut) {
        undo(record.at_start, capture_state_items());
        record.have_last = false;
    } else if (wrote) {
        record.before = record.at_start;
        record.after = capture_state_items();
        record.name = name;
        record.have_last = true;
    }
    mark_action_start();
}

bool undo_last_action() {
    if (!record.have_last) return false;
    undo(record.before, record.after);
    record.have_last = false;
    mark_action_start();
    return true;
}

const std::string& last_action_name() { return record.name; }
