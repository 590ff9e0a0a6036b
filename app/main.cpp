#include <string>
#include <strings.h>

#include "app/cli_actions.h"
#include "app/startup.h"
#include "platform/headless.h"
#include "platform/program_location.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    reset_all_state();
    // The program's folder is that of its own file, however it was started.
    std::string self = program_file_path(argc > 0 ? argv[0] : nullptr);
    if (argc > 0) argv[0] = self.data();
    // The modeswitch command line and the actions draw nothing and must work
    // without a terminal.
    if ((argc > 2 && strcasecmp(argv[1], "modeswitch") == 0) || (argc > 1 && is_action_word(argv[1]))) {
        headless_io io;
        set_platform(&io);
        return program_main(argc, argv);
    }
    terminal_io io;
    set_platform(&io);
    return program_main(argc, argv);
}
