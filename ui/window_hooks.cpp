#include "ui/window_hooks.h"

#include "ui/window_table.h"

namespace {
const window_hooks no_hooks{};
const window_hooks* hooks_table[WINDOW_COUNT] = {};
}  // namespace

void set_window_hooks(window_id window, const window_hooks* hooks) {
    if (window < WINDOW_COUNT) hooks_table[window] = hooks;
}

const window_hooks& hooks_of(window_id window) {
    const window_hooks* h = window < WINDOW_COUNT ? hooks_table[window] : nullptr;
    return h ? *h : no_hooks;
}
