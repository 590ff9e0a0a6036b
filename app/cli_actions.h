// The printing actions of the command line: print, send, download,
// downloaded and redownload. Each draws nothing, works on the state of
// "prev.dat" and its port, and ends the program with one of the statuses
// below; the reason of a failure goes to standard error.
#pragma once

constexpr int ACTION_DONE = 0;
constexpr int ACTION_FAILED = 1;  // a port, file or font failed
constexpr int ACTION_USAGE = 2;

// True when the word names one of the actions (any case).
bool is_action_word(const char* word);
// Runs the action argv[1] names and ends the program; returns only when
// argv[1] names none.
void run_action(int argc, char** argv);
