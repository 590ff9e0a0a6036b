#include "ui/window_state.h"

ui_state ui;

void reset_ui_state() { ui = ui_state{}; }
