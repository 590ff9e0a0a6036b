// printwarden explain [--json] [--mode MODE] [FILE | -]: what the bytes of
// a file or of standard input do, a line (or a JSON object) per command.
// Draws nothing and needs no terminal.
#pragma once
#include <string>

#include "commands/emulation_mode.h"
#include "explain/explain_record.h"

// The decoder's language of an emulation mode.
explain_language language_of_mode(emulation_mode mode);

// What the options of explain, read with the command line's, ask for.
struct explain_options_state {
    bool json = false;
    explain_language start = explain_language::unknown;
};
extern explain_options_state explain_options;
void reset_explain_options();
// The `take` of --json and of --mode MODE (app/command_line.cpp).
bool take_explain_json(const char* value, std::string& why);
bool take_explain_mode(const char* value, std::string& why);

// Reads the file (or standard input) named by the argument after
// "explain" and writes its explanation to standard output. Returns
// EXIT_DONE for any bytes, EXIT_FAILED when the file cannot be opened or
// read.
int run_explain(int argc, char** argv);
