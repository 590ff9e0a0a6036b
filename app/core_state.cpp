#include "app/core_state.h"

core_state core;

void reset_core_state() {
    core = core_state{};
    reset_ui_state();
    reset_program_files();
}
