// The forms of the command line that do not open the menus in a terminal.
#pragma once

struct command_line_form {
    const char* word;   // the first argument
    bool any_case;      // the word is compared without regard to case
    int min_args;       // words after the program name, at least
    int (*run)(int argc, char** argv);  // returns the exit status
};

// The form the arguments name, or nullptr for the menus.
const command_line_form* find_command_line_form(int argc, char** argv);

// The usage that --help prints.
extern const char USAGE_TEXT[];
