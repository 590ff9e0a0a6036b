// Resident and font-card fonts: windows 11 (" Resident Fonts "), 12
// (" Select a Font Card ") and 13 (" Select a Font "), the "cards.dat"
// reader and the selection commands.
#pragma once
#include <cstdint>
#include <memory>

#include "commands/emulation_mode.h"
#include "ui/ids.h"

constexpr int FONT_KIND_RESIDENT = 1;
constexpr int FONT_KIND_CARD = 2;

constexpr int CARD_NAME_SLOT = 49;
constexpr int KELM_CARD_SELECTION = 7;
constexpr int HP_CARD_SELECTION = 29;
constexpr int KELM_CARD_COMMAND_LEN = 14;
constexpr uint64_t CARD_MEMORY_RESERVE = 10240;
constexpr uint16_t CARD_SECTION_END = 0xFFFF;

// The fonts of one card: a display line of 49 bytes each (window 13's
// list) and the selection data, 7 bytes each for KELM, 29 for HP.
struct font_card {
    emulation_mode mode = MODE_NONE;  // KELM or HP; none while nothing is loaded
    uint16_t count = 0;
    std::unique_ptr<char[]> names;
    std::unique_ptr<uint8_t[]> selections;
};

struct font_card_state {
    font_card card;
};

extern font_card_state font_card_memory;

void reset_font_card_state();

// Sets the contents and geometry of window 11 or 12 for the menu mode
// (1 KELM, any other value HP).
void prepare_font_window(window_id window, emulation_mode mode);

// Reads card `card` (0-based, in window 12's order) of `mode` from
// "cards.dat" in the program's folder and makes its fonts window 13's list.
// Returns 0, or 1 after error 105 (missing, unreadable or cut file, no such
// card). Too little memory is error 101, which ends the program. A card
// still loaded is freed first.
int load_font_card(emulation_mode mode, int card);

// Reads the card from an open "cards.dat" without showing anything.
// Returns 0 with `out` filled, 105 for a cut or corrupt file or a card that
// is not in it, or 101 when the free memory does not leave the reserve.
int read_font_card(int handle, emulation_mode mode, int card, font_card& out);

// Sends the font on `line` (1-based) of window 11 (kind 1, resident) or of
// the loaded card (kind 2) in `mode`; a card is freed after its font is
// sent. Returns 0 when the command was written, 1 when there was nothing
// to send, else the printer_write result.
int send_font_selection(int kind, emulation_mode mode, int line);

// Frees the loaded card and takes its list out of window 13 (Esc there).
void free_font_card();
