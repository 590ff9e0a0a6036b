#include "ui/window_hooks.h"

#include "ui/window_table.h"

namespace {
const window_hooks no_hooks{};
const window_hooks* hooks_table[HOOK_SETS] = {};
}  // namespace

void set_window_hooks(hook_set set, const window_hooks* hooks) {
    if (set < HOOK_SETS) hooks_table[set] = hooks;
}

const window_hooks& hooks_of(window_id window) {
    const window_hooks* h = window < WINDOW_COUNT ? hooks_table[description_of(window).hooks] : nullptr;
    return h ? *h : no_hooks;
}
