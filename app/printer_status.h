// The " Downloaded Fonts " question (window 33): has the printer kept the
// fonts listed in "prev.dat"?
#pragma once

#include "ui/ids.h"

constexpr int STATUS_SHOWN_LINES = 6;
constexpr int STATUS_SCROLL = 5;

// Shows the question over the title screen with the fonts of the table's
// first `capacity` lines. 1 when the user says the printer stayed on in the
// recorded mode, 0 otherwise. F3 ends the program without saving.
int ask_printer_status();

// Draws the listed fonts from line `first` inside the window's box.
void draw_downloaded_list(int first);
