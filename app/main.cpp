#include "app/command_line.h"
#include "app/startup.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    reset_all_state();
    if (const command_line_form* form = find_command_line_form(argc, argv)) return form->run(argc, argv);
    terminal_io io;
    set_platform(&io);
    return program_main(argc, argv);
}
