// printwarden explain [--json] [--mode MODE] [FILE | -]: what the bytes of
// a file or of standard input do, a line (or a JSON object) per command.
// Draws nothing and needs no terminal.
#pragma once
#include "commands/emulation_mode.h"
#include "explain/explain_record.h"

// The decoder's language of an emulation mode.
explain_language language_of_mode(emulation_mode mode);

// Reads the file (or standard input) named by the arguments after
// "explain" and writes its explanation to standard output. Returns
// EXIT_DONE for any bytes, EXIT_FAILED when the file cannot be opened or
// read, EXIT_USAGE for a wrong command line.
int run_explain(int argc, char** argv);
