// What "prev.dat" keeps, taken out of the program's state so that two
// instances can be reconciled: an instance that saves takes over what
// another instance saved after it loaded the file, except where it changed
// the same thing itself.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fonts/downloaded_fonts.h"
#include "fonts/font_list.h"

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

struct state_items {
    int mode = 0;
    saved_port port;
    std::array<saved_path, FONT_FAMILIES> paths;
    std::vector<uint16_t> values;  // the 26 form values of the file
    std::map<uint16_t, saved_font> fonts;  // by ID
    std::vector<type1_download> type1;
};

state_items capture_state_items();
void apply_state_items(const state_items& items);

// Three-way: each item (the mode, the port, each font path, each form
// value, each font) is this instance's where it differs from what it
// loaded, else the one saved since by another. Fonts belong to a mode: a
// font list of another mode than the result's is dropped with it.
state_items merge_state_items(const state_items& loaded, const state_items& mine, const state_items& saved);
