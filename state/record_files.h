// Where the records of the printers other than the saved port's live: one
// file each, in the layout of "prev.dat", in the folder "printers" beside
// it. A record file's port is the printer's key; its font folders are
// empty (they are the user's, kept in "prev.dat").
#pragma once
#include <string>
#include <vector>

#include "state/state_items.h"

constexpr char RECORDS_FOLDER[] = "printers/";
constexpr char RECORD_SUFFIX[] = ".dat";

// The file of the printer with this key: its key with '/', '%' and any
// character a file name should not hold written as %XX; a long key is cut
// and ends in a hash of the whole. Empty where no state is read.
std::string record_file_path(const std::string& key);

// A record read from the bytes of its file.
struct record_read {
    bool found = false;  // a file is there
    bool valid = false;  // ... and it is a state file
    std::string bytes;
    std::string key;  // the printer it names
    saved_port port;
    record_items record;
};
record_read read_record_file(const std::string& path);

// The bytes of a record file for the printer `key`, whose port was of kind
// `index` (an output file, else "Other Printer").
std::string record_file_bytes(const std::string& key, int index, const record_items& record);

// Every record file there is.
std::vector<std::string> record_file_paths();
