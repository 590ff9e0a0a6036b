// printwarden explain [--json] [--mode MODE] [FILE | -]: what the bytes of
// a file or of standard input do, a line (or a JSON object) per command.
// Draws nothing and needs no terminal.
#pragma once
#include "explain/explain_record.h"

constexpr int EXPLAIN_DONE = 0;
constexpr int EXPLAIN_UNREADABLE = 1;  // FILE could not be opened or read
constexpr int EXPLAIN_USAGE = 2;

// The decoder's language of an emulation mode (1 KELM ... 4 PostScript).
explain_language language_of_mode(int mode);

// Reads the file (or standard input) named by the arguments after
// "explain" and writes its explanation to standard output. Returns the exit
// status.
int run_explain(int argc, char** argv);
