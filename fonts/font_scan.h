// Reading a font directory into its family's list.
#pragma once
#include <cstdint>

#include "fonts/font_family.h"
#include "ui/ids.h"

// Entries a list window holds at most.
constexpr int MAX_FONT_ENTRIES = 896;

// What a list entry and its line count against the free working memory.
constexpr uint64_t FONT_ENTRY_BYTES = 37;
constexpr uint64_t FONT_LINE_BYTES = 73;

// Rebuilds the list of the window's family from its directory. 0 on
// success (also for an empty or missing directory), 1 when no search can be
// made or no memory for the list could be had.
int scan_font_directory(window_id window);

// Replaces the family's arrays by room for `wanted` entries (at most
// `limit`, the window's 896 unless given), stepping down by 5 while the
// memory is short; warns with error 108 when fewer than wanted fit.
// Returns the entries made, or -1 when none fit.
int allocate_font_list(font_family family, int wanted, int limit = MAX_FONT_ENTRIES);

// Reads the header of entries 0 to count - 1, drops the files that are not
// fonts of the family, and sets the window's item count. Returns 0.
int read_font_headers(int count, window_id window);
