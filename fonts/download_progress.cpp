#include "fonts/download_progress.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/throttled_present.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/window_table.h"

bool download_stop_asked() { return platform().stop_requested(); }

int download_percent(uint64_t done, uint64_t total) {
    if (total == 0) return 0;
    if (done >= total) return 100;
    return static_cast<int>(done * 100 / total);
}

void show_download_progress(const char* text, window_id window, int mode, int percent) {
    const window_def& w = window_table[window];
    int x = w.left + 2, y = w.top + 3;
    int percent_col = x + 55;
    if (mode == PROGRESS_BOX) {
        const std::string top = "\xC9" + std::string(68, '\xCD') + "\xBB";
        const std::string middle = "\xBA" + std::string(68, ' ') + "\xBA";
        const std::string bottom = "\xC8" + std::string(68, '\xCD') + "\xBC";
        put_text(x, y, top.c_str(), colour::GREY_WINDOW);
        for (int r = y + 1; r <= y + 3; ++r) put_text(x, r, middle.c_str(), colour::GREY_WINDOW);
        put_text(x, y + 4, bottom.c_str(), colour::GREY_WINDOW);
        put_text(x + 2, y + 1, "Downloading:", colour::GREY_WINDOW);
        put_text(percent_col, y + 3, "   % complete", colour::GREY_WINDOW);
        char shown[PROGRESS_TEXT_LEN + 1] = {};
        std::strncpy(shown, text ? text : "", PROGRESS_TEXT_LEN);
        put_text(x + 2, y + 2, shown, colour::NAME_ON_GREY);
        put_text(x + 2, y + 5, std::string(69, '\xDB').c_str(), colour::BLOCK_SHADOW);
        for (int r = y + 1; r <= y + 4; ++r) put_text(x + 70, r, "\xDB", colour::BLOCK_SHADOW);
    } else {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%3u", static_cast<unsigned>(percent));
        put_text(percent_col, y + 3, digits, colour::GREY_WINDOW);
    }
    present_throttled();
}
