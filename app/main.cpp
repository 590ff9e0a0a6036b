#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/headless.h"
#include "platform/program_location.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    reset_all_state();
    // The program's folder is that of its own file, however it was started.
    std::string self = program_file_path(argc > 0 ? argv[0] : nullptr);
    if (argc > 0) argv[0] = self.data();
    // A wrong command line is said before the terminal is taken.
    headless_io quiet;
    set_platform(&quiet);
    set_program_dir(argc > 0 ? argv[0] : "");
    command_line line = read_command_line(argc, argv);
    if (line.form) return run_command_line_form(line, argc, argv);
    terminal_io io(screenless_forms_text);
    set_platform(&io);
    return program_main(argc, argv);
}
