#include "app/state_load.h"

#include "app/core_state.h"
#include "app/printer_status.h"
#include "app/run_port.h"
#include "fonts/downloaded_fonts.h"
#include "state/printer_records.h"
#include "state/state_file.h"

void load_state() {
    load_state_file();
    take_run_port();
    // Asked of the saved printer only, as its font block was read: another
    // printer's record is taken as the actions take it.
    const bool saved_printer = held_key_of(port_to_save()) == printer_records.in_use;
    if (!program_run.command_line_switch && saved_printer && state_file.fonts_listed && downloaded_fonts.count > 0 &&
        ask_printer_status() != 1)
        forget_downloaded_font(0);
}
