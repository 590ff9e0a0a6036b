// Where "prev.dat" lives. A portable folder (the program and its data side
// by side) keeps it beside the program when that folder can be written; an
// installed program (its data in ../share/printwarden) always keeps it in the
// user's state folder. Chosen once at start-up, so that the state is read
// from the place it will be written to.
#pragma once
#include <string>

struct state_place_state {
    bool chosen = false;
    std::string dir;       // ends in '/', or empty for the current folder
    bool writable = true;  // false: no folder takes "prev.dat"
    bool readable = true;  // false: no "prev.dat" of this user's is read
    // A "prev.dat" an earlier version left beside an installed program,
    // moved into `dir` at start-up; `moved_whole` when the old one went.
    std::string moved_from;
    bool moved_whole = false;
};

extern state_place_state state_place;

void reset_state_place();
void choose_state_place();
// The folder "prev.dat" is read from and written to.
const std::string& state_dir();
// One line on standard error for a "prev.dat" moved at start-up; said once.
void say_state_moved();
