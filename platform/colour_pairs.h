// PC text attributes to terminal colours: the colours of one cell and the
// colour pairs, given out as attributes are first drawn.
#pragma once
#include <cstdint>

// PC colour number (0-15, blue-green-red order) to a curses colour number.
int pc_to_curses_colour(int pc);

struct cell_colours {
    int fg;  // curses colour numbers
    int bg;
    bool bold;
};

// With fewer than 16 colours a light foreground is its dark twin drawn bold;
// the background is always one of the eight dark colours.
cell_colours colours_for(uint8_t attr, int colour_count);

struct colour_pairs {
    explicit colour_pairs(int pair_limit) : limit(pair_limit) {}
    // The pair for these colours; `is_new` tells the caller to set it up.
    // 0 (the terminal's own colours) once the pairs are used up.
    int pair(int fg, int bg, bool& is_new);
    int used() const { return next - 1; }

private:
    int limit;
    int next = 1;
    int16_t numbers[16][16] = {};
};
