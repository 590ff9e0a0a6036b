// "prev.dat": the state kept between runs. The recorded mode, the port,
// the font directories, the power-on default forms and the downloaded fonts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/state_merge.h"
#include "fonts/font_list.h"
#include "ui/ids.h"

constexpr const char STATE_FILE_NAME[] = "prev.dat";

constexpr int STATE_HEADER_BYTES = 6;
constexpr int STATE_NAME_BYTES = 120;
// Bytes of the name block taken back: the whole name, up to its zero.
constexpr int STATE_NAME_READ = STATE_NAME_BYTES - 1;
constexpr int STATE_FORM_VALUES = 26;
constexpr int MAX_SAVED_FONTS = 1336;
constexpr uint8_t MAX_PREV_FORMAT = 11;
// The families whose font folders the file keeps, in the order of their
// fields (family 1 has no fonts).
constexpr int SAVED_PATH_FAMILIES[] = {FAMILY_KELM, FAMILY_TYPE1, FAMILY_PCL};

constexpr char STATE_LOCK_SUFFIX[] = ".lock";  // "prev.dat.lock", beside it
constexpr size_t STATE_FILE_LIMIT = 16u << 20;  // bytes of it read at most

struct state_file_state {
    uint8_t prev_format = 1;  // header byte 0: 1, or the value last loaded
    // The command-line actions take the remembered fonts without asking.
    bool fonts_unasked = false;
    // What the last load found (or the last save wrote), so that a save can
    // tell what another instance saved meanwhile.
    bool loaded = false;
    bool loaded_found = false;
    std::string loaded_bytes;
    state_items loaded_items;
};

extern state_file_state state_file;

void reset_state_file();
// Takes what a valid "prev.dat" holds; asks the " Downloaded Fonts "
// question when it lists fonts (never while the command-line switch runs;
// with fonts_unasked the fonts are taken without the question). The port
// of the run (app/run_port.h) then takes the place of the file's.
void load_state();
// Where prev.dat is read and written; empty when no folder takes it.
std::string state_file_path();
// Writes "prev.dat" whole, or leaves the old one in place. An output
// file's relative name is saved joined to the current folder, so that it
// names the same file from any folder. It holds the lock beside the file
// (STATE_LOCK_SUFFIX) meanwhile, takes over what another instance saved
// since this one loaded it (state_merge.h), removes the temporary files
// of killed saves, and writes nothing when the bytes would not change.
// False when it could not be written.
bool save_state();

// The bytes save_state writes.
std::string state_file_bytes();

// The form field that holds form value i (0 to 25) of the file.
struct form_value_place {
    form_id form;
    int field;
};
form_value_place form_value_field(int i);
