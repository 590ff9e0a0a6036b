// The command line: the options (before the form or after an action's
// words), and one row per form (its word, its arguments, the handler that
// runs it and its line in the usage).
// The dispatch, --help, the usage lines and the question whether a word is
// an action all read the same rows.
#pragma once
#include <span>
#include <string>
#include <vector>

// How a form runs.
enum form_run {
    RUN_MENUS,       // the menus in the terminal (no word)
    RUN_ALONE,       // prints and ends: no terminal, no state
    RUN_SCREENLESS,  // works on "prev.dat" and the port without a terminal
};

struct command_line_option;

struct command_line_form {
    const char* word;        // the first argument; null for the menus
    bool any_case;           // the word is compared without regard to case
    int min_words;           // words after the program name for the form to apply
    int min_args, max_args;  // words after `word` the handler takes (-1: any number)
    const char* wrong_args;  // what a wrong count says
    form_run run_as;
    int (*run)(int argc, char** argv);  // returns the exit status, or ends the program
    const char* synopsis;               // the arguments as --help shows them; null: on the line above
    const char* summary;
    bool may_dry_run = false;  // -n explains what it would send instead
    bool each_port = false;    // -p given several times runs it on each printer
    // Options of the form's own, given after its word (before "--").
    const command_line_option* options = nullptr;
    size_t option_count = 0;
    // An argument past min_args names the command file the rows come from.
    bool command_file_last = false;
};

// An option, given before the form or after an action's words: `-p PORT`,
// `-pPORT`, `--port PORT` or `--port=PORT`; or one of a form's own, after its
// word. A new option is one row and its `take`.
struct command_line_option {
    char short_name;          // 0: none
    const char* long_name;    // without its dashes
    const char* value;        // the value's name in the usage; null: a flag
    const char* environment;  // the variable that stands in when the option is not given, or null
    // Takes the value (null for a flag); false with `why` for a wrong one.
    bool (*take)(const char* value, std::string& why);
    const char* summary;  // lines of the usage, each ended by '\n'
};

// The command line read: the options taken, the form and its words.
struct command_line {
    const command_line_form* form = nullptr;  // null: the menus
    std::vector<char*> words;                 // the program, then the form's words; no options, null-terminated
    std::string command_file;                 // the menus: the command file found, or the default one
    int argc() const { return static_cast<int>(words.size()) - 1; }
    char** argv() { return words.data(); }
};

// Reads the options (each taken as it comes; an option's variable stands
// in for one not given), then the form and its words. A wrong command line
// ends here with EXIT_USAGE and a usage line, before anything is drawn or
// read. The program's folder must be set: a command file is looked for as
// given, then there.
command_line read_command_line(int argc, char** argv);

// A command file named: as given (from the current folder), then in the
// program's folder; empty when in neither.
std::string find_command_file(const std::string& name);

// Runs the form from main, drawing nothing and without a terminal; gets
// the whole command line as main got it.
int run_command_line_form(command_line& line, int argc, char** argv);
// Runs a screenless form after start-up has set the program's folders: its
// handler, which ends the program.
[[noreturn]] void run_screenless_form(command_line& line);

// The rows, for what reads them besides the command line.
std::span<const command_line_form> command_line_forms();

// The usage that --help prints, made from the rows.
std::string usage_text();
// What a missing terminal leaves: the forms that need none.
std::string screenless_forms_text();

// A wrong command line: the reason, the usage line of `form` (or of every
// form), a pointer to --help and exit status 2.
[[noreturn]] void usage_error(const std::string& why, const command_line_form* form = nullptr);
