#include "platform/colour_pairs.h"

int pc_to_curses_colour(int pc) {
    int low = pc & 7;
    int swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
    return swapped | (pc & 8);
}

cell_colours colours_for(uint8_t attr, int colour_count) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    bool bold = false;
    if (colour_count < 16) {
        bold = (fg & 8) != 0;
        fg &= 7;
    }
    return {pc_to_curses_colour(fg), pc_to_curses_colour(bg), bold};
}

int colour_pairs::pair(int fg, int bg, bool& is_new) {
    is_new = false;
    if (fg < 0 || fg > 15 || bg < 0 || bg > 15) return 0;
    int16_t& n = numbers[fg][bg];
    if (n != 0) return n;
    if (next >= limit) return 0;
    n = static_cast<int16_t>(next++);
    is_new = true;
    return n;
}
