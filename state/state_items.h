// What the state files keep, taken out of the program's state: what
// describes the user (the saved port, the font folders) and what describes
// one printer (its record). Two instances are reconciled item by item: an
// instance that saves takes over what another saved after it read the
// file, except where it changed the same thing itself.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "commands/emulation_mode.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_list.h"

constexpr int STATE_FORM_VALUES = 26;

struct saved_font {
    std::string record;  // the 25 bytes of the file
    std::string line;    // the 48 characters windows 30 and 31 show
    std::string file;
    bool operator==(const saved_font&) const = default;
};

struct saved_path {
    std::string field;  // the 60-byte field
    std::string whole;  // the whole folder when the field holds its start
    int known = 0;
    bool operator==(const saved_path&) const = default;
};

struct saved_port {
    int index = 0;
    std::string name;  // ports 11 and 12 only
    bool operator==(const saved_port&) const = default;
};
// The port as the files keep it: the name of ports 11 and 12 only.
saved_port saved_port_of(int index, const std::string& name);

// What describes the user, whichever printer is in use.
struct user_items {
    saved_port port;  // the port "prev.dat" keeps
    family_array<saved_path> paths;
    bool operator==(const user_items&) const = default;
};

// What describes one printer: its record.
struct record_items {
    int mode = MODE_KELM;
    std::vector<uint16_t> values;          // the 26 power-on form values
    std::map<uint16_t, saved_font> fonts;  // KELM and HP PCL fonts, by ID
    std::vector<type1_download> type1;     // in the order they were sent
    bool operator==(const record_items&) const = default;
    int font_count() const { return static_cast<int>(fonts.size() + type1.size()); }
};

struct state_items {
    user_items user;
    record_items record;
};

// A printer without a record: as a first start without "prev.dat" has it
// (KELM, the forms' initial values, no fonts).
record_items default_record();
// The user's items as a first start has them: port PRN, no folder known.
user_items default_user();

// The printer in use, from the program's state, and back.
record_items capture_record_items();
void apply_record_items(const record_items& items);
// The font folders from the program's state, and back; the port is the
// caller's.
void capture_font_folders(user_items& items);
void apply_font_folders(const user_items& items);

// Three-way: each item (the port, each font folder, the mode, each form
// value, each font) is this instance's where it differs from what it read,
// else the one saved since by another. Fonts belong to a mode: a font list
// of another mode than the result's is dropped with it. A Type 1 font is
// the same font by its name.
user_items merge_user_items(const user_items& loaded, const user_items& mine, const user_items& saved);
record_items merge_record_items(const record_items& loaded, const record_items& mine, const record_items& saved);
