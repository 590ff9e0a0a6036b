#include <strings.h>

#include "app/startup.h"
#include "platform/headless.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    reset_all_state();
    // The modeswitch command line draws nothing and must work without a
    // terminal.
    if (argc > 2 && strcasecmp(argv[1], "modeswitch") == 0) {
        headless_io io;
        set_platform(&io);
        return program_main(argc, argv);
    }
    terminal_io io;
    set_platform(&io);
    return program_main(argc, argv);
}
