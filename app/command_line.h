// The command line: one row per form (its word, its arguments, the handler
// that runs it and its line in the usage). The dispatch, --help and the
// question whether a word is an action all read the same rows.
#pragma once
#include <string>

// How a form runs.
enum form_run {
    RUN_MENUS,       // the menus in the terminal (no word)
    RUN_ALONE,       // prints and ends: no terminal, no state
    RUN_SCREENLESS,  // works on "prev.dat" and the port without a terminal
};

struct command_line_form {
    const char* word;   // the first argument; null for the menus
    bool any_case;      // the word is compared without regard to case
    int min_words;      // words after the program name for the form to apply
    int min_args, max_args;  // words after `word` the handler takes (-1: any number)
    const char* wrong_args;  // what a wrong count says
    form_run run_as;
    int (*run)(int argc, char** argv);  // returns the exit status, or ends the program
    const char* synopsis;               // the arguments as --help shows them; null: on the line above
    const char* summary;
};

// The form the arguments name, or nullptr for the menus.
const command_line_form* find_command_line_form(int argc, char** argv);

// Runs the form from main: drawing nothing and without a terminal.
int run_command_line_form(const command_line_form& form, int argc, char** argv);
// Runs a screenless form after start-up has set the program's folders:
// checks its arguments, then its handler, which ends the program.
[[noreturn]] void run_screenless_form(const command_line_form& form, int argc, char** argv);

// The usage that --help prints, made from the rows.
std::string usage_text();

// A wrong command line: the reason, a pointer to --help unless
// `show_forms` is false, and exit status 2.
[[noreturn]] void usage_error(const std::string& why, bool show_forms = true);
