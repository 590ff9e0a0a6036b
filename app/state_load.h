// The state a run starts from: "prev.dat", the record of the run's printer
// and, in the menus, the " Downloaded Fonts " question.
#pragma once

// Reads "prev.dat" (state/state_file.h), takes the run's port (-p) and its
// printer's record, and in the menus asks whether the saved printer kept
// the fonts "prev.dat" lists (not while the command line runs, which takes
// them as they are). F3 in the question ends the program.
void load_state();
