#include "app/command_line.h"

#include <cstring>
#include <strings.h>

#include "app/explain_action.h"
#include "app/startup.h"
#include "platform/headless.h"

const char USAGE_TEXT[] =
    "Usage: printwarden                  the menus, with the command file default.cds\n"
    "       printwarden FILE             the menus, with FILE as the command file\n"
    "       printwarden modeswitch MODE  switches the printer to MODE and ends\n"
    "       printwarden print FILE...    sends each file to the printer unchanged\n"
    "       printwarden send MODE ROW    runs a row (letter or label) of MODE's menu\n"
    "       printwarden download FONT... downloads soft fonts as the font lists do\n"
    "       printwarden downloaded       lists remembered fonts: ID, name, file, mode\n"
    "       printwarden redownload       sends every remembered font again\n"
    "       printwarden explain [FILE]   says what the bytes of FILE (or standard\n"
    "                                    input) do; --json, --mode MODE\n"
    "       printwarden --help | -h      this text\n"
    "       printwarden --version        the version\n"
    "MODE: KELM, ORV, HP, PCL, GL, plotter, PS, PostScript (any case).\n"
    "Files: default.cds (the command file; ~/.config/printwarden/ first), prev.dat\n"
    "(kept between runs; beside the program, else in ~/.local/state/printwarden/),\n"
    "cards.dat (font cards), gto.prn (the guide to operations); the data files are\n"
    "beside the program or in ../share/printwarden.\n"
    "Keys: arrows move the bar, Home End PgUp PgDn move in lists, Enter chooses,\n"
    "Esc or F3 goes back (quits in the main menu), a letter picks a command row,\n"
    "Space + - change a form value, F10 prints the guide, F5 F6 F7 in font lists,\n"
    "Ctrl-L repaints, Ctrl-Z suspends, Ctrl-C ends.\n"
    "Exit status: 0 done; 1 the terminal, the printer port, a file, a font or the\n"
    "saving of prev.dat failed; 2 an unknown MODE or another wrong command line.\n"
    "explain ends with 0 for any bytes, 1 when FILE cannot be read.\n";

namespace {

int print_usage(int, char**) {
    headless_io io;
    io.write_stdout(USAGE_TEXT);
    return 0;
}

int print_version(int, char**) {
    headless_io io;
    io.write_stdout("PrintWarden 3.3ms\n");
    return 0;
}

int explain_bytes(int argc, char** argv) {
    headless_io io;
    set_platform(&io);
    return run_explain(argc, argv);
}

// Draws nothing and must work without a terminal.
int run_screenless(int argc, char** argv) {
    headless_io io;
    set_platform(&io);
    return program_main(argc, argv);
}

const command_line_form forms[] = {
    {"--help", false, 1, print_usage},
    {"-h", false, 1, print_usage},
    {"--version", false, 1, print_version},
    {"modeswitch", true, 2, run_screenless},
    {"print", true, 1, run_screenless},
    {"send", true, 1, run_screenless},
    {"download", true, 1, run_screenless},
    {"downloaded", true, 1, run_screenless},
    {"redownload", true, 1, run_screenless},
    {"explain", true, 1, explain_bytes},
};

}  // namespace

const command_line_form* find_command_line_form(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr) return nullptr;
    for (const command_line_form& f : forms) {
        if (argc - 1 < f.min_args) continue;
        bool same = f.any_case ? strcasecmp(argv[1], f.word) == 0 : std::strcmp(argv[1], f.word) == 0;
        if (same) return &f;
    }
    return nullptr;
}
