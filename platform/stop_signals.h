// TERM and HUP (and INT where the backend takes it so) stop the program as
// Ctrl-C stops it: the handler only notes the signal, the wait or transfer
// under way gives up at its next look, nothing more is written to the
// printer, and the program ends where it next can, with status 128 + the
// signal's number. One that comes where nothing would look ends the
// process at once; a repeat changes nothing.
#pragma once
#include <initializer_list>

// `at_once` runs in the handler before the process ends at once (it must be
// async-signal-safe: it gives the terminal back); `in_order` (also safe in
// a handler) says whether the program will look at the note in time; null:
// always.
void catch_stop_signals(std::initializer_list<int> signals, void (*at_once)(), bool (*in_order)() = nullptr);
// The signal noted, or 0.
int stop_signal();
// What the handler does with a signal that the program will see.
void note_stop_signal(int sig);
void reset_stop_signal();
