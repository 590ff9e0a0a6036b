// Sending the fonts of the KELM or HP PCL list that were given an ID, in
// ascending ID order, each behind the command that gives it its ID, and
// recording every font that arrived in the downloaded-font table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "fonts/font_family.h"
#include "fonts/downloaded_fonts.h"
#include "ui/ids.h"

constexpr int FONT_DATA_BLOCK = 2048;  // bytes read and written at a time

// Downloads the KELM list for menu window 2, the HP PCL list for any other
// value. 110 when no font had an ID (after error 110; the list is left as it
// is), else 0; the IDs are removed afterwards, also after a failure.
int download_fonts(window_id menu);

// Sends one font file with its ID command (and, for HP PCL, the command
// that makes it permanent). 0 once the printer has taken all of it, 1 when
// the file could not be opened or read or the printer did not take it,
// DOWNLOAD_STOPPED when the user stopped it (what the printer has not
// taken is then dropped).
int download_font_file(window_id menu, const std::string& path, int id);

// The command that gives the next font its ID. 0, or 1 when the write failed.
int send_font_id_command(window_id menu, int id);
// HP PCL: makes the font just sent permanent. 0 or 1.
int send_make_permanent();

// Copies the whole open file to the printer in blocks of 2048 bytes,
// writing the percent done into the progress box of `window` after every
// block but the last, and asking after it whether the user stops. 0, 1 on
// a short read or a failed write, or DOWNLOAD_STOPPED.
int send_font_data(int handle, window_id window);

// The record of a list entry of `family` (0 KELM, 3 HP PCL).
downloaded_font make_downloaded_font(int index, font_family family);
// The line windows 30 and 31 show for the entry, 48 characters at most.
std::string compose_downloaded_line(int index, font_family family);

// The bytes of the ID command, as sent.
std::string font_id_command(window_id menu, int id);
