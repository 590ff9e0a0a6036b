// Font folders longer than their 60-byte fields, kept whole in "prev.dat"
// in a block behind all the others; the fields keep a cut copy for readers
// that do not know the block, and such a reader stops before it.
#pragma once
#include <cstdint>
#include <string>

constexpr char FONT_PATHS_TAG[] = "FP";

// The block: the tag, then for the KELM, Type 1 and HP PCL folders (the
// order of the fields) a little-endian word n and n bytes, the whole
// folder; n is 0 for a folder its field holds whole. Empty when every
// folder fits its field.
std::string font_paths_block();

// Reads the block at file offset `at`, if one is there and whole, and
// takes back each folder that goes with its field.
void load_font_paths_block(int handle, int64_t at);
