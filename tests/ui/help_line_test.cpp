#include <gtest/gtest.h>

#include "app/mode_switch.h"
#include "fonts/font_list.h"
#include "platform/screen.h"
#include "printer/port.h"
#include "ui/draw.h"
#include "ui/help_line.h"
#include "ui/window_table.h"
#include "ui/window_state.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {
const std::string ENTER = "\x11\xC4\xD9";
const std::string ARROWS = "\x18,\x19";
std::string b(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Row 24 as it should read: texts at their columns, blanks elsewhere.
std::string row_with(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string row(80, ' ');
    for (auto& [col, text] : parts) row.replace(static_cast<size_t>(col - 1), text.size(), text);
    return row;
}
}  // namespace

// Each window shows the help line of its kind in the window table, whole
// and in the help line's colours; a window without one leaves row 24 blank.
TEST(HelpLine, EveryWindow) {
    harness h;
    cell_screen.fill_attr = 0x17;
    const std::string select = "ESC=Cancel" + b(18) + ARROWS + " to move cursor" + b(19) + ENTER + " to Select";
    const std::string change =
        "ESC=Cancel" + b(4) + ARROWS + " to move cursor" + b(4) + "+/- to change values" + b(4) + "F1 = What It Sends";
    const std::string cont = "ESC=Cancel" + b(53) + ENTER + " to Continue";
    const std::string del = "F7 = Delete All" + b(11) + "Space = Select/Deselect" + b(15) + ENTER + " to Delete";
    const std::string commands =
        "Highlight the desired command and press " + ENTER + ", or its letter" + b(2) + "F1 = What It Sends";
    const std::string scroll = ARROWS + " PgUp PgDn to scroll" + b(33) + "Any other key to Close";
    auto row_of = [&](help_kind kind) {
        switch (kind) {
            case HELP_MAIN: return row_with({{2, "ESC or F3 = Quit"}, {51, "F10 = Print Documentation"}});
            case HELP_COMMANDS: return row_with({{2, commands}});
            case HELP_SELECT: return row_with({{2, select}});
            case HELP_CHANGE: return row_with({{2, change}});
            case HELP_CONTINUE: return row_with({{2, cont}});
            case HELP_DELETE: return row_with({{2, del}});
            case HELP_EXPLAIN: return row_with({{2, scroll}});
            case HELP_OWNER:  // the font lists: below
            case HELP_NONE: break;
        }
        return b(80);
    };
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        const window_id w = static_cast<window_id>(i);
        const help_kind kind = description_of(w).help;
        if (kind == HELP_OWNER) continue;
        window_flow.current_window = w;
        draw_help_line();
        EXPECT_EQ(screen_bytes(1, 24, 80), row_of(kind)) << "window " << i;
        EXPECT_EQ(attr_at(2, 24), kind == HELP_NONE ? 0x17 : 0x1E) << "window " << i;
    }
}

TEST(HelpLine, FontLists) {
    harness h;
    window_flow.current_window = W_KELM_DOWNLOAD;
    draw_status_line(0);
    draw_help_line();
    EXPECT_EQ(screen_bytes(1, 24, 80),
              row_with({{11, "Enter the font path and press " + ENTER + ", or press ESC to cancel."}}));
    std::string path(50, 'p');
    set_font_path(FAMILY_KELM, path.c_str());
    window_table[W_KELM_DOWNLOAD].item_count = 0;
    draw_help_line();
    EXPECT_EQ(screen_bytes(1, 24, 80), row_with({{3, "ESC = Exit menu"}, {31, "F5 = Change Font Path"}}));
    EXPECT_EQ(screen_bytes(34, 25, 47), "Font Path:" + b(1) + std::string(36, 'p'));
    EXPECT_EQ(screen_bytes(45, 25, 36), std::string(36, 'p'));
    window_table[W_KELM_DOWNLOAD].item_count = 2;
    draw_help_line();
    EXPECT_EQ(
        screen_bytes(1, 24, 80),
        row_with({{3, "Space = Select/Deselect"}, {31, "F5 = Change Font Path"}, {56, "F6 = Refresh Font Info"}}));
}

TEST(StatusLine, ModeAndPort) {
    harness h;
    output_port.port_name = "LPT2";
    printer_mode.current_mode = MODE_HP;
    draw_status_line(0);
    EXPECT_EQ(screen_bytes(1, 25, 80),
              row_with({{2, "Emulation Mode:"}, {18, " HP       "}, {52, "Printer Port:"}, {66, "LPT2"}}));
    EXPECT_EQ(attr_at(2, 25), 0x17);
    EXPECT_EQ(attr_at(19, 25), 0x1F);
    EXPECT_EQ(attr_at(66, 25), 0x1F);
    printer_mode.current_mode = MODE_POSTSCRIPT;
    output_port.port_name = "COM1";
    draw_status_line(1);
    EXPECT_EQ(screen_bytes(18, 25, 10), "PostScript");
    EXPECT_EQ(screen_bytes(66, 25, 15), "COM1" + b(11));
    // A whole file path shows its end.
    output_port.port_name = "/home/alice/prints/out.prn";
    draw_status_line(1);
    EXPECT_EQ(screen_bytes(66, 25, 15), "...ints/out.prn");
}
