// Where "prev.dat" lives: the program's folder when it can be written,
// else the user's state folder. Chosen once at start-up, so that the state
// is read from the place it will be written to.
#pragma once
#include <string>

struct state_place_state {
    bool chosen = false;
    std::string dir;       // ends in '/', or empty for the current folder
    bool writable = true;  // false: no folder takes "prev.dat"
};

extern state_place_state state_place;

void reset_state_place();
void choose_state_place();
// The folder "prev.dat" is read from and written to.
const std::string& state_dir();
