#include "app/core_state.h"

core_state program_run;

void reset_core_state() {
    program_run = core_state{};
    reset_ui_state();
    reset_program_files();
}
