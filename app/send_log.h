// The log of what was sent (--log FILE, or a "log FILE" line of the command
// file; off without either): a line per action that wrote to the port,
// appended whole: its time, the action, the port and the one-line summary
// of what its bytes do.
#pragma once
#include <string>

struct send_log_state {
    std::string file;    // --log; in place of the command file's
    std::string action;  // a command-line action's words ("modeswitch HP")
};

extern send_log_state send_log;

void reset_send_log();
// The action under way in words: its job's name (a row's label, a file's
// name, the fonts), else the command-line action's words or the window it
// came from.
std::string action_in_words();
// Watches the port for the log (app/providers.cpp).
void watch_port_for_log();
