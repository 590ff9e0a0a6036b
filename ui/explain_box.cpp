#include "ui/explain_box.h"

#include <algorithm>

#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/help_line.h"
#include "ui/screen_stack.h"
#include "ui/window_loop.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

explanation_source source = nullptr;

constexpr int BOX_MARGIN = 2;  // blank columns inside the frame on each side

void draw_lines(const window_def& w, const std::vector<std::string>& lines, int first, int visible) {
    const int inner = w.width - 2 * BOX_MARGIN;
    for (int i = 0; i < visible; ++i) {
        std::string text = first + i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(first + i)] : "";
        text.resize(static_cast<size_t>(inner), ' ');
        put_text(w.left + BOX_MARGIN, w.top + 1 + i, text.c_str(), w.attr);
    }
}

}  // namespace

void set_explanation_source(explanation_source s) { source = s; }

std::vector<std::string> wrap_lines(const std::vector<std::string>& lines, size_t width) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string rest = line;
        while (rest.size() > width) {
            size_t cut = rest.rfind(' ', width);
            if (cut == std::string::npos || cut == 0) cut = width;
            out.push_back(rest.substr(0, cut));
            rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
        }
        out.push_back(rest);
    }
    return out;
}

void show_explanation(window_id menu, int row) {
    if (!source) return;
    const window_def& w = window_table[W_EXPLAIN_BOX];
    const std::vector<std::string> lines = wrap_lines(source(menu, row), static_cast<size_t>(w.width - 2 * BOX_MARGIN));
    const int visible = w.height - 2;
    const int last_first = std::max(0, static_cast<int>(lines.size()) - visible);
    const window_id under = window_flow.current_window;
    window_flow.current_window = W_EXPLAIN_BOX;
    push_screen();
    draw_frame_of(W_EXPLAIN_BOX);
    draw_title(W_EXPLAIN_BOX);
    draw_help_line();
    int first = 0;
    for (bool open = true; open;) {
        draw_lines(w, lines, first, visible);
        switch (read_key()) {
            case KEY_UP: --first; break;
            case KEY_DOWN: ++first; break;
            case KEY_PGUP: first -= visible; break;
            case KEY_PGDN: first += visible; break;
            case KEY_HOME: first = 0; break;
            case KEY_END: first = last_first; break;
            default: open = false; break;
        }
        first = std::clamp(first, 0, last_first);
    }
    pop_screen();
    window_flow.current_window = under;
    draw_help_line();
}
