#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/program_location.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    reset_all_state();
    // The program's folder is that of its own file, however it was started.
    std::string self = program_file_path(argc > 0 ? argv[0] : nullptr);
    if (argc > 0) argv[0] = self.data();
    if (const command_line_form* form = find_command_line_form(argc, argv))
        return run_command_line_form(*form, argc, argv);
    terminal_io io;
    set_platform(&io);
    return program_main(argc, argv);
}
