#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "app/cli_actions.h"
#include "app/dry_run.h"
#include "app/explain_action.h"
#include "app/many_printers.h"
#include "app/run_port.h"
#include "app/send_log.h"
#include "app/startup.h"
#include "commands/emulation_mode.h"
#include "commands/program_files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/program_location.h"
#include "platform/port_kinds.h"
#include "platform/printable_text.h"
#include "state/printer_key.h"
#include "ui/explain_box.h"

namespace {

int print_usage(int, char**) {
    platform().write_stdout(usage_text());
    return EXIT_DONE;
}

int print_version(int, char**) {
    platform().write_stdout("PrintWarden 3.3ms\n");
    return EXIT_DONE;
}

// The options of explain, after its word.
const command_line_option explain_option_rows[] = {
    {0, "json", nullptr, nullptr, take_explain_json, "a JSON object a line, the summary the last one\n"},
    {0, "mode", "MODE", nullptr, take_explain_mode, "the mode the bytes start in\n"},
};

// A new form is one row here and its handler.
// clang-format off
const command_line_form forms[] = {
    {nullptr, false, 0, 0, 0, nullptr, RUN_MENUS, nullptr, "", "the menus, with the command file default.cds"},
    {nullptr, false, 1, 0, 0, nullptr, RUN_MENUS, nullptr, "FILE", "the menus, with FILE as the command file"},
    {"modeswitch", true, 1, 1, -1, "modeswitch needs a mode", RUN_SCREENLESS, modeswitch_action, "modeswitch MODE",
     "switches the printer to MODE and ends", true, true},
    {"print", true, 1, 1, -1, "print needs the files to print", RUN_SCREENLESS, print_action, "print FILE...",
     "sends each file to the printer unchanged", true, true},
    {"send", true, 1, 2, 3, "send needs a mode and a row", RUN_SCREENLESS, send_action,
     "send MODE ROW [FILE]", "runs a row (letter or label) of MODE's menu", true, true, nullptr, 0, true},
    {"rows", true, 1, 1, 2, "rows needs a mode", RUN_SCREENLESS, rows_action, "rows MODE [FILE]",
     "lists MODE's rows: letter, label, effect", false, false, nullptr, 0, true},
    {"download", true, 1, 1, -1, "download needs the font files", RUN_SCREENLESS, download_action, "download FONT...",
     "downloads soft fonts as the font lists do", true, true},
    {"downloaded", true, 1, 0, 0, "downloaded takes no arguments", RUN_SCREENLESS, downloaded_action, "downloaded",
     "lists remembered fonts: ID, name, file, mode", false, true},
    {"redownload", true, 1, 0, 0, "redownload takes no arguments", RUN_SCREENLESS, redownload_action, "redownload",
     "sends every remembered font again", true, true},
    {"ports", true, 1, 0, 0, "ports takes no arguments", RUN_SCREENLESS, ports_action, "ports",
     "the printers: kind, name, state, mode, fonts"},
    {"forget", true, 1, 1, -1, "forget needs the ports of the printers", RUN_SCREENLESS, forget_action,
     "forget PORT...", "forgets each printer's record: mode, fonts"},
    {"explain", true, 1, 0, 1, "explain takes one file", RUN_ALONE, run_explain, "explain [FILE]",
     "says what the bytes of FILE (or stdin) do", false, false, explain_option_rows, std::size(explain_option_rows)},
    {"--help", false, 1, 0, -1, nullptr, RUN_ALONE, print_usage, "--help | -h", "this text"},
    {"-h", false, 1, 0, -1, nullptr, RUN_ALONE, print_usage, nullptr, nullptr},
    {"--version", false, 1, 0, -1, nullptr, RUN_ALONE, print_version, "--version", "the version"},
};
// clang-format on

bool take_dry_run(const char*, std::string&) {
    dry_run.on = true;
    return true;
}

bool take_log(const char* value, std::string& why) {
    if (!*value) {
        why = "the log needs a file name";
        return false;
    }
    send_log.file = absolute_file_name(value);
    return true;
}

bool take_port(const char* value, std::string& why) {
    named_port port{0, {}, value};
    if (!parse_port_name(value, port.index, port.name, why)) return false;
    run_port.given = true;
    run_port.index = port.index;
    run_port.name = port.name;
    run_port.all.push_back(port);
    return true;
}

// -p's lines, naming the ports of each kind.
const char* port_option_summary() {
    static const std::string text = [] {
        std::string lines;
        for (const std::string& line :
             wrap_lines({"the port for this run only; prev.dat keeps its own: " + port_usage_names() +
                         "; each printer has its own record (mode, fonts, power-on "
                         "values). Given several times, the action runs on each printer "
                         "at once, a result line each."},
                        72))
            lines += line + "\n";
        return lines;
    }();
    return text.c_str();
}

// A new option is one row here and its `take`.
const command_line_option options[] = {
    {'p', "port", "PORT", "PRINTWARDEN_PORT", take_port, port_option_summary()},
    {'n', "dry-run", nullptr, nullptr, take_dry_run,
     "an action that sends opens no port and saves no record: it says what it\n"
     "would send instead, a line per command, as explain does\n"},
    {0, "log", "FILE", nullptr, take_log,
     "appends a line to FILE for each action that sends: its time, the action,\n"
     "the port and what its bytes do (also: a line \"log FILE\" in the command\n"
     "file)\n"},
};

constexpr char USAGE_TAIL[] =
    "ROW: the row's letter (A is the first), its label, or the beginning of one\n"
    "label, in any case; a label of one letter is named with a blank after it.\n"
    "Files: default.cds (the command file; ~/.config/printwarden/ first), prev.dat\n"
    "and printers/ (kept between runs in ~/.local/state/printwarden/, or beside a\n"
    "portable copy), cards.dat (font cards), gto.prn (the guide to operations);\n"
    "the data files are beside the program or in ../share/printwarden. A FILE\n"
    "named is looked for as given, then beside the program.\n"
    "Keys: arrows move the bar, Home End PgUp PgDn move in lists, Enter chooses,\n"
    "Esc or F3 goes back (quits in the main menu), a letter picks a command row,\n"
    "Space + - change a form value, F10 prints the guide, F5 F6 F7 in font lists,\n"
    "F1 in a command menu or a form says what the row or the values would send,\n"
    "Ctrl-L repaints, Ctrl-Z suspends, Ctrl-C ends.\n"
    "Exit status: 0 done; 1 the terminal, the printer port, a file, a font or the\n"
    "saving of a record failed; 2 a wrong command line (an unknown MODE, option,\n"
    "action or row, a FILE that is not there); 129, 130 and 143 ended by HUP, INT\n"
    "(Ctrl-C) and TERM.\n"
    "explain: a line per command, then a summary; status 0 for any bytes, 1 when\n"
    "FILE cannot be read.\n";

// A word is taken for an action it is this close to (letters left out,
// added, changed or swapped).
constexpr int NEAR_ACTION = 2;

bool same_word(const command_line_form& f, const char* word) {
    return f.any_case ? strcasecmp(word, f.word) == 0 : std::strcmp(word, f.word) == 0;
}

bool is_action(const command_line_form& f) { return f.word && f.word[0] != '-'; }

// Letters left out, added, changed or two swapped, in any case.
int distance(const std::string& a, const std::string& b) {
    const size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            const int cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

const command_line_form* nearest_action(const char* word) {
    const command_line_form* best = nullptr;
    int best_distance = NEAR_ACTION + 1;
    for (const command_line_form& f : forms) {
        if (!is_action(f)) continue;
        const int d = distance(word, f.word);
        if (d < best_distance) {
            best = &f;
            best_distance = d;
        }
    }
    return best;
}

// "print, send, ... or modeswitch", from the rows: those of -n, or of
// several -p.
std::string form_words(bool command_line_form::*which) {
    std::vector<const char*> words;
    for (const command_line_form& f : forms)
        if (f.*which) words.push_back(f.word);
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + std::string(words[i]);
    return text;
}

std::string several_ports_words() {
    return "-p names one printer here; several go with " + form_words(&command_line_form::each_port);
}

// The same printer twice would get the action twice, at once.
void refuse_a_printer_named_twice() {
    const std::vector<named_port>& all = run_port.all;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (printer_key(all[i].index, all[i].name, false) == printer_key(all[j].index, all[j].name, false))
                usage_error("-p names one printer twice: " + shown_name(all[j].as_given) + " and " +
                            shown_name(all[i].as_given));
        }
    }
}

struct option_table {
    const command_line_option* rows;
    size_t count;
    const command_line_option* begin() const { return rows; }
    const command_line_option* end() const { return rows + count; }
};
constexpr option_table global_options{options, std::size(options)};

// The options `form` takes: -n only where it explains instead of sending.
std::string option_synopsis(const option_table& table = global_options, const command_line_form* form = nullptr) {
    std::string s;
    for (const command_line_option& o : table) {
        if (form && !form->may_dry_run && o.take == take_dry_run) continue;
        s += " [";
        s += o.short_name ? std::string("-") + o.short_name : std::string("--") + o.long_name;
        if (o.value) s += std::string(" ") + o.value;
        s += "]";
    }
    return s;
}

const command_line_option* short_option(char c, const option_table& table) {
    for (const command_line_option& o : table)
        if (o.short_name && o.short_name == c) return &o;
    return nullptr;
}

const command_line_option* long_option(const std::string& name, const option_table& table) {
    for (const command_line_option& o : table)
        if (o.long_name && name == o.long_name) return &o;
    return nullptr;
}

bool is_form_word(const char* word) {
    for (const command_line_form& f : forms)
        if (f.word && same_word(f, word)) return true;
    return false;
}

// `form`: the form whose own option it is, named in the usage line of a wrong one.
void take_option(const command_line_option& o, const char* value, const std::string& shown,
                 const command_line_form* form = nullptr) {
    std::string why;
    if (!o.take(value, why)) usage_error(shown_name(shown) + ": " + why, form);
}

// Reads the option at argv[i], and its value from the next word when it
// takes one; returns the index of the last word it used.
int read_option(int argc, char** argv, int i, const option_table& table = global_options,
                const command_line_form* form = nullptr) {
    const std::string arg = argv[i];
    const command_line_option* o = nullptr;
    std::string value;
    bool has_value = false;
    if (arg.compare(0, 2, "--") == 0) {
        const size_t eq = arg.find('=');
        o = long_option(arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2), table);
        if (o && eq != std::string::npos) {
            if (!o->value) usage_error(shown_name(arg.substr(0, eq)) + " takes no value", form);
            value = arg.substr(eq + 1);
            has_value = true;
        }
    } else if (arg.size() >= 2) {
        o = short_option(arg[1], table);
        if (o && o->value && arg.size() > 2) {
            value = arg.substr(2);
            has_value = true;
        } else if (o && arg.size() > 2) {
            o = nullptr;
        }
    }
    if (!o) usage_error("unknown option " + shown_name(arg), form);
    if (o->value && !has_value) {
        if (i + 1 >= argc) usage_error(shown_name(arg) + " needs a " + o->value, form);
        value = argv[++i];
    }
    take_option(*o, o->value ? value.c_str() : nullptr, arg, form);
    return i;
}

// Options not given are taken from their variables.
void take_environment(const std::vector<const command_line_option*>& given) {
    for (const command_line_option& o : options) {
        if (!o.environment || std::find(given.begin(), given.end(), &o) != given.end()) continue;
        const char* value = std::getenv(o.environment);
        if (value && *value) take_option(o, value, o.environment);
    }
}

const command_line_option* option_of(const char* arg) {
    const std::string a = arg;
    if (a.compare(0, 2, "--") == 0) return long_option(a.substr(2, a.find('=') - 2), global_options);
    return a.size() >= 2 ? short_option(a[1], global_options) : nullptr;
}

// Options of `table` among the form's words, taken out of them; "--" ends
// them, and a word that begins with "-" is taken as it stands only after it.
// `given`: where the program's options taken are noted.
void take_options_among_words(command_line& line, const option_table& table,
                              std::vector<const command_line_option*>* given = nullptr) {
    for (size_t a = 2; line.words[a];) {
        const char* arg = line.words[a];
        if (std::strcmp(arg, "--") == 0) {
            line.words.erase(line.words.begin() + static_cast<long>(a));
            break;
        }
        if (arg[0] != '-' || arg[1] == '\0') {
            ++a;
            continue;
        }
        if (given) given->push_back(option_of(arg));
        const int last = read_option(line.argc(), line.argv(), static_cast<int>(a), table, line.form);
        line.words.erase(line.words.begin() + static_cast<long>(a), line.words.begin() + last + 1);
    }
}

// "explain [--json] [--mode MODE] [FILE]": the form's word, its options, its arguments.
std::string form_synopsis(const command_line_form& f) {
    if (!f.options) return f.synopsis;
    const std::string s = f.synopsis;
    const size_t word = s.find(' ');
    return s.substr(0, word) + option_synopsis({f.options, f.option_count}) +
           (word == std::string::npos ? "" : s.substr(word));
}

// The usage error for a command file in neither place.
[[noreturn]] void no_command_file(const char* name, const command_line_form* form) {
    usage_error("no command file " + shown_name(name) + " here or in " +
                    (program_files.dir.empty() ? std::string("the program's folder") : shown_name(program_files.dir)),
                form);
}

}  // namespace

std::string find_command_file(const std::string& name) {
    if (name.empty()) return {};
    if (file_exists(name)) return absolute_file_name(name);
    if (name[0] != '/' && file_exists(program_files.dir + name)) return program_files.dir + name;
    return {};
}

command_line read_command_line(int argc, char** argv) {
    // Read again by the program itself after main read it.
    reset_run_port();
    command_line line;
    line.words.push_back(argc > 0 ? argv[0] : nullptr);
    std::vector<const command_line_option*> given;
    int i = 1;
    for (; i < argc && argv[i]; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            ++i;
            break;
        }
        if (arg[0] != '-' || is_form_word(arg)) break;
        given.push_back(option_of(arg));
        i = read_option(argc, argv, i);
    }
    // What follows the options; "--" only ends them.
    for (; i < argc && argv[i]; ++i) line.words.push_back(argv[i]);
    line.words.push_back(nullptr);
    const int words = line.argc() - 1;
    char** w = line.argv();
    if (words >= 1) {
        for (const command_line_form& f : forms)
            if (f.word && words >= f.min_words && same_word(f, w[1])) line.form = &f;
    }
    // An action's words may have the program's options among them.
    if (line.form && line.form->run_as == RUN_SCREENLESS) take_options_among_words(line, global_options, &given);
    take_environment(given);
    if (line.form) {
        const command_line_form& f = *line.form;
        if (f.options) take_options_among_words(line, {f.options, f.option_count});
        if (dry_run.on && !f.may_dry_run)
            usage_error("-n goes with an action that sends: " + form_words(&command_line_form::may_dry_run), &f);
        if (run_port.all.size() > 1 && !f.each_port) usage_error(several_ports_words(), &f);
        if (run_port.all.size() > 1) refuse_a_printer_named_twice();
        const int args = line.argc() - 2;
        if (args < f.min_args || (f.max_args >= 0 && args > f.max_args)) usage_error(f.wrong_args, &f);
        if (f.command_file_last && args > f.min_args) {
            line.command_file = find_command_file(line.words[static_cast<size_t>(args) + 1]);
            if (line.command_file.empty()) no_command_file(line.words[static_cast<size_t>(args) + 1], &f);
        }
        return line;
    }
    if (dry_run.on) usage_error("-n goes with an action that sends: " + form_words(&command_line_form::may_dry_run));
    if (run_port.all.size() > 1) usage_error(several_ports_words());
    if (words == 0) {
        line.command_file = default_command_file();
        return line;
    }
    const std::string found = *w[1] ? find_command_file(w[1]) : std::string();
    if (found.empty()) {
        if (const command_line_form* near = nearest_action(w[1]))
            usage_error("unknown action " + shown_name(w[1]) + " (did you mean " + near->word + "?)", near);
    }
    // Words after a command file are not used: the menus start with the
    // default one, as they always have.
    if (words > 1) {
        line.command_file = default_command_file();
        return line;
    }
    if (found.empty()) no_command_file(w[1], nullptr);
    line.command_file = found;
    return line;
}

int run_command_line_form(command_line& line, int argc, char** argv) {
    headless_io io;
    set_platform(&io);
    return line.form->run_as == RUN_ALONE ? line.form->run(line.argc(), line.argv()) : program_main(argc, argv);
}

void run_screenless_form(command_line& line) {
    // The log names an action whose job has no title by its words.
    send_log.action = line.form->word;
    for (int a = 2; a < line.argc(); ++a) send_log.action += std::string(" ") + line.argv()[a];
    if (run_port.all.size() > 1) run_on_each_printer(line.form->run, line.argc(), line.argv());
    line.form->run(line.argc(), line.argv());
    end_program(EXIT_DONE);
}

std::span<const command_line_form> command_line_forms() { return forms; }

namespace {

std::string option_lines(const option_table& table) {
    std::string text;
    for (const command_line_option& o : table) {
        std::string name = std::string(o.short_name ? std::string("-") + o.short_name + ", " : "") + "--" +
                           o.long_name + (o.value ? std::string(" ") + o.value : "");
        text += "  " + name + "\n";
        const char* s = o.summary;
        while (*s) {
            const char* end = std::strchr(s, '\n');
            text += "      " + std::string(s, static_cast<size_t>(end - s)) + "\n";
            s = end + 1;
        }
        if (o.environment) text += "      When it is not given: the variable " + std::string(o.environment) + ".\n";
    }
    return text;
}

}  // namespace

// The width of the synopses' column in the usage.
constexpr int USAGE_COLUMN = 16;
constexpr int USAGE_INDENT = 19;  // "Usage: printwarden "

std::string usage_text() {
    std::string text;
    for (const command_line_form& f : forms) {
        if (!f.synopsis) continue;
        char row[160];
        // A long synopsis has its summary on a line of its own, in the column.
        const bool alone = std::strlen(f.synopsis) > USAGE_COLUMN;
        const char* lead = text.empty() ? "Usage:" : "      ";
        if (alone)
            std::snprintf(row, sizeof row, "%s printwarden %s\n%*s%s\n", lead, f.synopsis,
                          USAGE_INDENT + USAGE_COLUMN + 1, "", f.summary);
        else std::snprintf(row, sizeof row, "%s printwarden %-*s %s\n", lead, USAGE_COLUMN, f.synopsis, f.summary);
        text += row;
    }
    text += "Options, before the form or after an action's words:\n" + option_lines(global_options);
    for (const command_line_form& f : forms)
        if (f.options)
            text +=
                "Options of " + std::string(f.word) + ", after its word:\n" + option_lines({f.options, f.option_count});
    return text + "MODE: " + mode_word_list() + " (any case).\n" + USAGE_TAIL;
}

std::string screenless_forms_text() {
    std::string text = "The menus need a terminal; these actions work without one:\n  printwarden";
    size_t line_start = text.rfind('\n') + 1;
    bool first = true;
    for (const command_line_form& f : forms) {
        if (f.run_as != RUN_SCREENLESS || !f.synopsis) continue;
        const std::string item = (first ? " " : ", ") + std::string(f.synopsis);
        if (text.size() - line_start + item.size() > 78) {
            text += ",\n ";
            line_start = text.size() - 2;
            text += item.substr(1);
        } else {
            text += item;
        }
        first = false;
    }
    return text + "\nSee printwarden --help.";
}

void usage_error(const std::string& why, const command_line_form* form) {
    say_error(why);
    std::string text;
    if (form && form->synopsis)
        text += "Usage: printwarden" + option_synopsis(global_options, form) + " " + form_synopsis(*form) + "\n";
    else text += "Usage: printwarden" + option_synopsis() + " [FILE | ACTION...]\n";
    platform().write_stderr(text + "See printwarden --help.\n");
    end_program(EXIT_USAGE);
}
