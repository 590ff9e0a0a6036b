#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "app/cli_actions.h"
#include "app/explain_action.h"
#include "app/startup.h"
#include "commands/emulation_mode.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/printable_text.h"

namespace {

int print_usage(int, char**) {
    platform().write_stdout(usage_text());
    return EXIT_DONE;
}

int print_version(int, char**) {
    platform().write_stdout("PrintWarden 3.3ms\n");
    return EXIT_DONE;
}

// A new form is one row here and its handler.
const command_line_form forms[] = {
    {nullptr, false, 0, 0, 0, nullptr, RUN_MENUS, nullptr, "", "the menus, with the command file default.cds"},
    {nullptr, false, 1, 0, 0, nullptr, RUN_MENUS, nullptr, "FILE", "the menus, with FILE as the command file"},
    {"modeswitch", true, 2, 1, -1, nullptr, RUN_SCREENLESS, modeswitch_action, "modeswitch MODE",
     "switches the printer to MODE and ends"},
    {"print", true, 1, 1, -1, "print needs the files to print", RUN_SCREENLESS, print_action, "print FILE...",
     "sends each file to the printer unchanged"},
    {"send", true, 1, 2, 2, "send needs a mode and a row", RUN_SCREENLESS, send_action, "send MODE ROW",
     "runs a row (letter or label) of MODE's menu"},
    {"download", true, 1, 1, -1, "download needs the font files", RUN_SCREENLESS, download_action, "download FONT...",
     "downloads soft fonts as the font lists do"},
    {"downloaded", true, 1, 0, 0, "downloaded takes no arguments", RUN_SCREENLESS, downloaded_action, "downloaded",
     "lists remembered fonts: ID, name, file, mode"},
    {"redownload", true, 1, 0, 0, "redownload takes no arguments", RUN_SCREENLESS, redownload_action, "redownload",
     "sends every remembered font again"},
    {"explain", true, 1, 0, -1, nullptr, RUN_ALONE, run_explain, "explain [FILE]",
     "says what the bytes of FILE (or stdin) do"},
    {"--help", false, 1, 0, -1, nullptr, RUN_ALONE, print_usage, "--help | -h", "this text"},
    {"-h", false, 1, 0, -1, nullptr, RUN_ALONE, print_usage, nullptr, nullptr},
    {"--version", false, 1, 0, -1, nullptr, RUN_ALONE, print_version, "--version", "the version"},
};

constexpr char USAGE_TAIL[] =
    "Files: default.cds (the command file; ~/.config/printwarden/ first), prev.dat\n"
    "(kept between runs in ~/.local/state/printwarden/, or beside a portable copy),\n"
    "cards.dat (font cards), gto.prn (the guide to operations); the data files are\n"
    "beside the program or in ../share/printwarden.\n"
    "Keys: arrows move the bar, Home End PgUp PgDn move in lists, Enter chooses,\n"
    "Esc or F3 goes back (quits in the main menu), a letter picks a command row,\n"
    "Space + - change a form value, F10 prints the guide, F5 F6 F7 in font lists,\n"
    "Ctrl-L repaints, Ctrl-Z suspends, Ctrl-C ends.\n"
    "Exit status: 0 done; 1 the terminal, the printer port, a file, a font or the\n"
    "saving of prev.dat failed; 2 an unknown MODE or another wrong command line.\n"
    "explain: a line per command (--json: a JSON object each; --mode MODE: the\n"
    "mode the bytes start in); status 0 for any bytes, 1 when FILE cannot be read.\n";

}  // namespace

const command_line_form* find_command_line_form(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr) return nullptr;
    for (const command_line_form& f : forms) {
        if (!f.word || argc - 1 < f.min_words) continue;
        bool same = f.any_case ? strcasecmp(argv[1], f.word) == 0 : std::strcmp(argv[1], f.word) == 0;
        if (same) return &f;
    }
    return nullptr;
}

int run_command_line_form(const command_line_form& form, int argc, char** argv) {
    headless_io io;
    set_platform(&io);
    return form.run_as == RUN_ALONE ? form.run(argc, argv) : program_main(argc, argv);
}

void run_screenless_form(const command_line_form& form, int argc, char** argv) {
    const int args = argc - 2;
    if (args < form.min_args || (form.max_args >= 0 && args > form.max_args)) usage_error(form.wrong_args);
    form.run(argc, argv);
    end_program(EXIT_DONE);
}

std::string usage_text() {
    std::string text;
    for (const command_line_form& f : forms) {
        if (!f.synopsis) continue;
        char line[96];
        std::snprintf(line, sizeof line, "%s printwarden %-16s %s\n", text.empty() ? "Usage:" : "      ", f.synopsis,
                      f.summary);
        text += line;
    }
    return text + "MODE: " + mode_word_list() + " (any case).\n" + USAGE_TAIL;
}

void usage_error(const std::string& why, bool show_forms) {
    say_error(why);
    if (show_forms) platform().write_stderr("See printwarden --help.\n");
    end_program(EXIT_USAGE);
}
