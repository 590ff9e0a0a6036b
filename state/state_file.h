// "prev.dat" and the records beside it: the state kept between runs.
// "prev.dat" holds what describes the user (the saved port, the font
// folders) and the record of the saved port's printer; every other
// printer's record is a file of its own (state/record_files.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/state_items.h"

constexpr const char STATE_FILE_NAME[] = "prev.dat";
constexpr char STATE_LOCK_SUFFIX[] = ".lock";   // "prev.dat.lock", beside it
constexpr size_t STATE_FILE_LIMIT = 16u << 20;  // bytes of it read at most

struct state_file_state {
    uint8_t prev_format = 1;  // header byte 0: 1, or the value last loaded
    // The port in use is the run's own (-p) or another instance saved
    // another: "prev.dat" keeps `kept`, not the port in use.
    bool port_aside = false;
    saved_port kept;
    bool fonts_listed = false;  // the font block of "prev.dat" gave fonts
    // What the last load found (or the last save wrote), so that a save can
    // tell what another instance saved meanwhile.
    bool loaded = false;
    bool loaded_found = false;
    std::string loaded_bytes;
    user_items loaded_user;
    std::string unsaved_reason;  // why the last save wrote nothing, in words
};

extern state_file_state state_file;

void reset_state_file();

// Takes what a valid "prev.dat" holds: the font folders, the port (into
// output_port) and its printer's record, which becomes the one in use. A
// missing or invalid file leaves everything as it is.
void load_state_file();
// Where prev.dat is read and written; empty when no folder takes it.
std::string state_file_path();

// The port in use is about to become the run's own (-p): "prev.dat" keeps
// the one it has.
void keep_saved_port_aside();
// A port was chosen in the menus: "prev.dat" keeps it from now on.
void save_port_in_use();
// The port "prev.dat" keeps.
saved_port port_to_save();

// Writes what changed: "prev.dat" whole and the record file of each other
// printer whose record changed (or moved out of "prev.dat"), or leaves them
// as they are. Holds the lock beside "prev.dat" meanwhile (never writes
// without it), takes over what another instance saved since this one read
// the files (item by item), removes the temporary files of killed saves,
// and writes nothing when the bytes would not change. False when something
// changed could not be written (unsaved_reason tells why); true when there
// was nothing to write, also where no folder takes the state.
bool save_state();

// True when the run changed something the files keep (since the load, or
// the last save).
bool state_changed();

// The bytes save_state writes to "prev.dat" (with no other instance).
std::string state_file_bytes();

// A printer with a record, for the list of ports.
struct recorded_printer {
    saved_port port;  // as -p names it
    std::string key;
    record_items record;
    bool saved = false;  // the saved port's, in "prev.dat"
};
// The saved port's printer first, then the others by key.
std::vector<recorded_printer> recorded_printers();
// True when the printer of this key has a record other than the defaults.
bool has_record(const std::string& key);
