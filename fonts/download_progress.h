// The progress box that every font download shows.
#pragma once
#include <cstdint>

#include "ui/ids.h"

constexpr int PROGRESS_TEXT_LEN = 66;
constexpr int PROGRESS_BOX = 10;  // show_download_progress mode: draw the box

// What a download returns when Esc or Ctrl-C stopped it between blocks.
constexpr int DOWNLOAD_STOPPED = 3;
// True when the user asked to stop the transfer (asked after each block).
bool download_stop_asked();

// done x 100 / total, computed wide enough for any file length; 0 for an
// empty file, never more than 100.
int download_percent(uint64_t done, uint64_t total);

// Mode PROGRESS_BOX draws the "Downloading:" box for the list window with
// `text` (at most 66 characters); any other mode writes `percent` in it.
// The screen is shown at a human rate (platform/throttled_present.h); the
// download shows what was held back when it ends.
void show_download_progress(const char* text, window_id window, int mode, int percent);
