#include "ui/window_state.h"

ui_state window_flow;

void reset_ui_state() { window_flow = ui_state{}; }

static bool (*screenless_source)() = nullptr;

void set_screenless_source(bool (*source)()) { screenless_source = source; }

bool screenless() { return screenless_source && screenless_source(); }
