// The printer's resident fonts (window 11): their menu lines and the
// commands that select them.
#pragma once
#include <cstdint>

#include "commands/emulation_mode.h"

constexpr int KELM_RESIDENT_FONTS = 10;
constexpr int HP_RESIDENT_FONTS = 12;
constexpr int HP_RESIDENT_COMMAND_LEN = 25;

extern const char* const kelm_resident_fonts[KELM_RESIDENT_FONTS];
extern const char* const hp_resident_fonts[HP_RESIDENT_FONTS];

// Number of resident fonts of `mode` (1 KELM, anything else HP).
int resident_font_count(emulation_mode mode);
// Sends the command of resident font `choice` (1-based) of `mode`.
// Returns 0 when it was written, 1 for a choice out of range, else the
// printer_write result.
int send_resident_font(emulation_mode mode, int choice);
