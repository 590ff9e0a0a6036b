// The files of the remembered fonts, kept in "prev.dat" behind everything
// else, so that the fonts can be sent again after the printer lost them. A
// reader that does not know the block stops before it.
#pragma once
#include <cstdint>
#include <string>

#include "commands/emulation_mode.h"

constexpr char FONT_FILES_TAG[] = "FN";
constexpr size_t MAX_FONT_FILE_NAME = 4096;

// The block for the first `saved` entries of the downloaded-font table
// (those the font block holds) and, in PostScript mode, the Type 1 fonts;
// empty when no file is known.
std::string font_files_block(emulation_mode mode, int saved);

// Reads the block that follows the form values (ending at `values_end`) and
// the font block, if the file has one, and takes it when `take` is set.
// Returns where the block ends (where it would begin when there is none),
// or -1 when a block begins there but is not whole.
int64_t load_font_files_block(int handle, int64_t values_end, uint8_t header_mode, bool take);
