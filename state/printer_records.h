// The records of the printers this run has used, by printer key. The
// program's state (printer_mode, downloaded_fonts, the power-on forms)
// holds the record of the printer in use; the others wait here until the
// save writes them. An action's changes to the record can be undone when
// the printer did not take it.
#pragma once
#include <map>
#include <string>

#include "state/state_items.h"

// A record as this run holds it.
struct held_record {
    record_items loaded;            // as read (or last saved): what a save merges against
    record_items now;               // as it stands (for the printer in use, at the last switch)
    saved_port port;                // the port it was reached through
    uint16_t marked_forms[4] = {};  // the power-on forms confirmed since their last send
};

struct printer_records_state {
    std::string in_use;  // the key of the printer in use
    std::map<std::string, held_record> held;
};

extern printer_records_state printer_records;

void reset_printer_records();

// The printer of this port becomes the one in use: the record of the one
// before is kept aside, and this one's is read (its own file, or the
// defaults of a first start) unless the run holds it already. Never the
// record of another printer.
void use_printer_record(int index, const std::string& name);
// Takes the record read at the start as the one of the printer `key`.
void hold_first_record(const std::string& key, const saved_port& port, const record_items& record);
// The record of the printer in use, as the program's state holds it, into
// its place among the held ones.
void keep_record_in_use();

// The record of the printer `key` as this run has it now, or null.
const held_record* held_record_of(const std::string& key);
// The key of a held record reached through `port`, else the port's key
// as it can be had without asking anyone.
std::string held_key_of(const saved_port& port);

// The record of the printer in use as it stood at a moment: taken before
// an action, so that an action the printer did not take can be undone.
struct record_mark {
    std::string key;
    record_items items;
};
record_mark mark_record();
// The printer did not take what was sent since the mark: its record (mode,
// fonts, power-on values) is as it was at the mark again.
void undo_record_changes(const record_mark& mark);
