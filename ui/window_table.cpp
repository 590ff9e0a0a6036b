#include "ui/window_table.h"

#include <cstring>
#include <string>
#include <string_view>

window_def window_table[WINDOW_COUNT];
form_entry form_table[WINDOW_COUNT];

const char MAIN_ITEM4_NOTICE[] = "Setup with PostScript* Commands";
const char MAIN_ITEM4_PLAIN[] = "Setup with PostScript Commands ";

namespace {

// Lines built from box characters, made once.
std::string hline(int n) { return std::string(static_cast<size_t>(n), '\xC4'); }
std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

std::string underlines(std::initializer_list<int> runs, std::initializer_list<int> gaps) {
    std::string s;
    auto g = gaps.begin();
    bool first = true;
    for (int r : runs) {
        if (!first) s += blanks(*g++);
        first = false;
        s += hline(r);
    }
    return s;
}

struct built_texts {
    std::string title2 = hline(2) + " ORV KELM Commands " + hline(2);
    std::string title3 = hline(3) + "  HP Commands  " + hline(3);
    std::string title4 = hline(1) + "  Plotter Commands  " + hline(1);
    std::string w23_rule = " " + hline(21);
    std::string w25_rule = underlines({5, 16, 5, 5, 6, 5, 6, 8}, {1, 2, 2, 2, 2, 2, 2});
    std::string w28_rule = underlines({5, 23, 5, 5, 6, 7, 9}, {1, 3, 3, 1, 1, 1});
    std::string w33_top = blanks(4) + "\xDA" + hline(58) + "\xBF";
    std::string w33_side = blanks(4) + "\xB3" + blanks(58) + "\xB3";
    std::string w33_bottom = blanks(4) + "\xC0" + hline(58) + "\xD9";
};

// Every window; a new window is one row here (and its id in ui/ids.h).
const std::vector<window_description>& descriptions() {
    static const built_texts text;
    // clang-format off
    static const std::vector<window_description> rows = {
    {.id = W_NONE, .choice_row = 1},
    {.id = W_MAIN, .left = 20, .top = 4, .width = 40, .height = 15, .text_row = 2, .choice_row = 2, .current = 1,
     .kind = WIN_MENU | WIN_CENTRED, .line_step = 2, .title = " Main Menu ",
     .items = {"Setup with ORV KELM Commands", "Setup with HP Commands", "Setup with Plotter Commands",
               MAIN_ITEM4_NOTICE, "Set Power-On Defaults", "Select Printer Port"},
     .help = HELP_MAIN},
    {.id = W_KELM_MENU, .left = 12, .top = 3, .width = 56, .height = 20, .text_row = 1, .choice_row = 1,
     .current = 1, .visible_rows = 18, .kind = WIN_LIST, .title = text.title2.c_str(),
     .help = HELP_COMMANDS, .lettered = true},
    {.id = W_HP_MENU, .left = 12, .top = 3, .width = 56, .height = 20, .text_row = 1, .choice_row = 1, .current = 1,
     .visible_rows = 18, .kind = WIN_LIST, .title = text.title3.c_str(),
     .help = HELP_COMMANDS, .lettered = true},
    {.id = W_PLOTTER_MENU, .left = 12, .top = 3, .width = 56, .height = 20, .text_row = 1, .choice_row = 1,
     .current = 1, .visible_rows = 18, .kind = WIN_LIST, .title = text.title4.c_str(),
     .help = HELP_COMMANDS, .lettered = true},
    {.id = W_PS_MENU, .left = 12, .top = 3, .width = 56, .height = 20, .text_row = 1, .choice_row = 1, .current = 1,
     .visible_rows = 18, .kind = WIN_LIST, .title = " PostScript Commands ",
     .help = HELP_COMMANDS, .lettered = true},
    {.id = W_PORT_MENU, .left = 24, .top = 6, .width = 28, .height = 15, .text_row = 2, .choice_row = 2,
     .current = 1, .attr = colour::CYAN_WINDOW, .kind = WIN_MENU | WIN_CENTRED, .title = " Select Printer Port ",
     .items = {"LPT1:", "LPT2:", "LPT3:", "LPT4:", "LPT5:", "COM1:", "COM2:", "COM3:", "COM4:", "COM5:",
               "Other Printer", "Output to a File"},
     .help = HELP_SELECT},
    {.id = W_MESSAGE_BOX, .left = 14, .top = 8, .width = 50, .height = 8, .text_row = 2, .choice_row = 2,
     .current = 1, .visible_rows = 3, .attr = colour::BOX_ON_CYAN, .kind = WIN_TEXT, .title = " ",
     .items = {" "}},
    {.id = W_PAGE_FORMAT, .left = 15, .top = 7, .width = 46, .height = 8, .text_row = 2, .choice_row = 2,
     .attr = colour::CYAN_WINDOW, .kind = WIN_FORM, .title = " Page Format ",
     .items = {"  Lines Per Page:", " ", "  Paper Source:", "  Paper Size  :"},
     .help = HELP_CHANGE},
    {.id = W_PAPER, .left = 16, .top = 8, .width = 46, .height = 6, .text_row = 2, .choice_row = 2,
     .attr = colour::CYAN_WINDOW, .kind = WIN_FORM, .line_step = 2, .title = " Paper Source and Size ",
     .items = {"  Paper Source:", "  Paper Size  :"},
     .help = HELP_CHANGE},
    {.id = W_FONT_SELECTION, .left = 18, .top = 6, .width = 42, .height = 6, .text_row = 2, .choice_row = 2,
     .current = 1, .attr = colour::CYAN_WINDOW, .title = " Font Selection ",
     .items = {" Select a Resident Font ", " Select a Font from a Card ", " Select a Downloaded Font "},
     .help = HELP_SELECT},
    {.id = W_RESIDENT_FONTS, .left = 18, .top = 6, .text_row = 2, .choice_row = 2, .current = 1,
     .attr = colour::CYAN_WINDOW, .title = " Resident Fonts ",
     .help = HELP_SELECT},
    {.id = W_FONT_CARDS, .text_row = 1, .choice_row = 1, .current = 1, .attr = colour::CYAN_WINDOW,
     .kind = WIN_LIST, .title = " Select a Font Card ",
     .help = HELP_SELECT},
    {.id = W_CARD_FONTS, .left = 12, .top = 5, .width = 53, .height = 14, .text_row = 1, .choice_row = 1,
     .current = 1, .visible_rows = 12, .attr = colour::CYAN_WINDOW, .kind = WIN_LIST, .title = " Select a Font ",
     .help = HELP_SELECT},
    {.id = W_COPIES, .left = 24, .top = 7, .width = 30, .height = 5, .text_row = 2, .choice_row = 2,
     .field_col = 21, .field_row = 2, .field_len = 3, .visible_rows = 1, .attr = colour::CYAN_WINDOW,
     .kind = WIN_NUMBER, .title = " Number of Copies ",
     .items = {" How many copies ? ___"},
     .help = HELP_CONTINUE},
    {.id = W_LINE_SPACING, .left = 24, .top = 9, .width = 40, .height = 5, .text_row = 2, .choice_row = 2,
     .field_col = 29, .field_row = 2, .field_len = 5, .visible_rows = 1, .attr = colour::CYAN_WINDOW,
     .kind = WIN_NUMBER, .title = " Line Spacing ",
     .items = {" How many lines per inch ? _____"},
     .help = HELP_CONTINUE},
    {.id = W_SEND_BOX, .left = 16, .top = 9, .height = 6, .text_row = 2, .choice_row = 2, .item_count = 3,
     .visible_rows = 3, .kind = WIN_TEXT},
    {.id = W_SETTING_DEFAULTS, .left = 19, .top = 9, .width = 40, .height = 8, .text_row = 2, .choice_row = 2,
     .item_count = 3, .visible_rows = 4, .kind = WIN_TEXT,
     .items = {"  The power-on defaults that have ", " been specified are now being set.",
               "                                  ", "  This should not take more than  ",
               "        about 20 seconds.         "}},
    {.id = W_POWER_ON, .left = 17, .top = 6, .width = 46, .height = 13, .text_row = 2, .choice_row = 2,
     .current = 1, .attr = colour::CYAN_WINDOW, .kind = WIN_MENU | WIN_CENTRED, .line_step = 2,
     .title = " Power-On Default Setup ",
     .items = {" Specify ORV KELM Defaults ", " Specify HP Defaults ", " Specify Plotter Defaults ",
               " Specify Defaults Common to All Modes", " Set Printer to Specified Defaults"},
     .help = HELP_SELECT},
    {.id = W_KELM_DEFAULTS, .left = 7, .top = 3, .width = 64, .height = 20, .text_row = 2, .choice_row = 2,
     .kind = WIN_FORM, .line_step = 2, .title = " ORV KELM Defaults ",
     .items = {" Coordinate System        :", " Automatic CR after LF    :", " Default LF after CR      :",
               " Default Character Set    :", " Default Line Spacing     :     Lines per Inch",
               " Parse the ESC @ command as     bytes", " Font Error Intervention  :            on font error",
               " Default Font Source      :", " Default Font Position    :"},
     .help = HELP_CHANGE},
    {.id = W_HP_DEFAULTS, .left = 10, .top = 8, .width = 58, .height = 10, .text_row = 2, .choice_row = 2,
     .kind = WIN_FORM, .line_step = 2, .title = " HP Defaults ",
     .items = {" Default Lines Per Page:", " Default Symbol Set    :", " Default Font Source   :",
               " Default Font Position :"},
     .help = HELP_CHANGE},
    {.id = W_PLOTTER_DEFAULTS, .left = 12, .top = 10, .width = 54, .height = 8, .text_row = 2, .choice_row = 2,
     .kind = WIN_FORM, .line_step = 2, .title = " Plotter Defaults ",
     .items = {" B-size Paper Simulation :", " Enhanced Mode Operation :", " Color Simulation        :"},
     .help = HELP_CHANGE},
    {.id = W_COMMON_DEFAULTS, .left = 6, .top = 4, .width = 70, .height = 17, .text_row = 2, .choice_row = 2,
     .kind = WIN_FORM, .title = " Defaults Common to All Modes ",
     .items = {"Default Emulation Mode :", " ", "INIT* parallel interface signal :", " ", "Paper Tray Definition :",
               " ", "Default Orientation   :", " ", "Default Paper Source  :",
               "Default paper -- Tray 1              :", "Default paper -- Tray 2              :",
               "Default envelope -- Envelope Feeder  :", "Default paper -- Manual Paper        :",
               "Default form -- Manual Envelope      :"},
     .help = HELP_CHANGE},
    {.id = W_PS_DEFAULTS, .left = 14, .top = 5, .width = 46, .height = 14, .text_row = 2, .choice_row = 2,
     .attr = colour::CYAN_WINDOW, .kind = WIN_FORM, .title = " PostScript Defaults ",
     .items = {" Start Page         :", " ", " Tray Switching     :", " ", " Paper Jam Recovery :", " ",
               " Timeouts (in seconds)", text.w23_rule.c_str(), "   Wait        :", "   Manual Feed :",
               "   Job         :"},
     .help = HELP_CHANGE},
    {.id = W_IDLE_FONTS, .left = 10, .top = 4, .width = 60, .height = 18, .text_row = 2, .choice_row = 2,
     .attr = colour::CYAN_WINDOW, .kind = WIN_FORM, .title = " Fonts for Idle-Time Scan Conversion ",
     .items = {" Typeface:", " ", "   Vertical Point Size:", " Horizontal Point Size:", "              Rotation:",
               "   Range of Characters:", " ", " ", " Typeface:", " ", "   Vertical Point Size:",
               " Horizontal Point Size:", "              Rotation:", "   Range of Characters:"},
     .help = HELP_CHANGE},
    {.id = W_PCL_DOWNLOAD, .left = 3, .top = 3, .width = 74, .height = 20, .text_row = 1, .choice_row = 4,
     .current = 1, .visible_rows = 15, .attr = colour::CYAN_WINDOW, .kind = WIN_PCL_FONTS,
     .title = " Font Download ",
     .items = {"                               Point  Symbol",
               "  ID     Typeface       Pitch   Size    Set   Style  Weight  Orient'n", text.w25_rule.c_str()},
     .help = HELP_OWNER, .hooks = HOOKS_FONT_LIST},
    {.id = W_PEN, .left = 18, .top = 6, .width = 42, .height = 8, .text_row = 2, .choice_row = 2,
     .attr = colour::CYAN_WINDOW, .title = " Set Pen Thickness ",
     .items = {" 0.085 mm (minimum)          (1 dots)", " 0.17  mm                    (2 dots)",
               " 0.34  mm (default)          (4 dots)", " 0.068 mm                    (8 dots)",
               " 1.02  mm                    (12 dots)"},
     .help = HELP_SELECT},
    {.id = W_TYPE1_DOWNLOAD, .left = 3, .top = 3, .width = 74, .height = 20, .text_row = 1, .choice_row = 1,
     .current = 1, .visible_rows = 18, .attr = colour::CYAN_WINDOW, .kind = WIN_TYPE1_FONTS,
     .title = " Font Download ",
     .help = HELP_OWNER, .hooks = HOOKS_FONT_LIST},
    {.id = W_KELM_DOWNLOAD, .left = 3, .top = 3, .width = 74, .height = 20, .text_row = 1, .choice_row = 3,
     .current = 1, .visible_rows = 16, .attr = colour::CYAN_WINDOW, .kind = WIN_KELM_FONTS,
     .title = " Font Download ",
     .items = {"  ID      Typeface              Pitch   Point Weight Posture Code Page", text.w28_rule.c_str()},
     .help = HELP_OWNER, .hooks = HOOKS_FONT_LIST},
    {.id = W_FONT_PATH, .left = 8, .top = 5, .width = 60, .height = 7, .text_row = 2, .choice_row = 2,
     .field_col = 3, .field_row = 5, .field_len = 53, .visible_rows = 53, .kind = WIN_ENTRY,
     .title = " Specify New Font Path ",
     .items = {" In the space below, enter the name of the drive", " and directory where your fonts are stored:"}},
    {.id = W_SELECT_DOWNLOADED, .left = 11, .top = 3, .width = 58, .height = 20, .text_row = 1, .choice_row = 1,
     .current = 1, .visible_rows = 18, .kind = WIN_LIST, .title = " Select a Downloaded Font ",
     .help = HELP_SELECT, .hooks = HOOKS_SELECT_LIST},
    {.id = W_DELETE_DOWNLOADED, .left = 13, .top = 4, .width = 52, .height = 17, .text_row = 1, .choice_row = 1,
     .current = 1, .visible_rows = 15, .attr = colour::CYAN_WINDOW, .kind = WIN_LIST,
     .title = " Delete Downloaded Fonts ",
     .help = HELP_DELETE, .hooks = HOOKS_DELETE_LIST},
    {.id = W_PRINT_FILE, .left = 8, .top = 5, .width = 60, .height = 7, .text_row = 2, .choice_row = 2,
     .field_col = 3, .field_row = 5, .field_len = 53, .visible_rows = 53, .attr = colour::CYAN_WINDOW,
     .kind = WIN_ENTRY, .title = " Print a File ",
     .items = {" In the space below, enter the name", " of the file to be printed:"}},
    {.id = W_PRINTER_STATUS, .left = 4, .top = 3, .width = 72, .height = 20, .text_row = 2, .choice_row = 8,
     .current = 1, .visible_rows = 3, .title = " Downloaded Fonts ",
     .items = {"          Below is a list of fonts that were downloaded",
               "                    in the last session.               ", " ",
               "          Please select the choice that corresponds to ",
               "             the status of the printer since then:     ", " ",
               "   The Printer has been turned off.", "   The Printer has not remained in",
               "   The Printer has remained on, and in", text.w33_top.c_str(), text.w33_side.c_str(),
               text.w33_side.c_str(), text.w33_side.c_str(), text.w33_side.c_str(), text.w33_side.c_str(),
               text.w33_side.c_str(), text.w33_bottom.c_str()}},
    {.id = W_MARGINS, .left = 14, .top = 9, .width = 28, .height = 5, .text_row = 1, .choice_row = 1,
     .attr = colour::CYAN_WINDOW, .kind = WIN_FORM, .title = " Set Margins ",
     .items = {"Left Margin :", " ", "Top Margin  :"},
     .help = HELP_CHANGE},
    {.id = W_PORT_PROMPT, .left = 25, .top = 7, .height = 5, .text_row = 2, .choice_row = 2, .field_row = 2,
     .field_len = 12, .visible_rows = 12, .kind = WIN_ENTRY, .help = HELP_OWNER, .hooks = HOOKS_PORT_PROMPT},
    {.id = W_DEFAULTS_QUESTION, .left = 18, .top = 7, .width = 42, .height = 8, .text_row = 1, .choice_row = 5,
     .current = 1, .kind = WIN_MENU | WIN_CENTRED,
     .items = {" ", " Do you wish to change the printer to", " the defaults that have been specified?", " ", " Yes",
               " No "},
     .help = HELP_SELECT},
    // F1: what a row sends; its lines are the explanation's.
    {.id = W_EXPLAIN_BOX, .left = 3, .top = 3, .width = 74, .height = 18, .kind = WIN_TEXT,
     .title = " What It Sends ", .help = HELP_EXPLAIN},
    };
    // clang-format on
    return rows;
}

// A menu's choices are its lines from the choice row on.
uint8_t menu_choices(const window_description& d) {
    const int before = d.line_step ? (d.choice_row - d.text_row) / d.line_step : 0;
    const int n = static_cast<int>(d.items.size()) - before;
    return static_cast<uint8_t>(n > 0 ? n : 0);
}

bool has_input_field(uint8_t kind) { return kind == WIN_NUMBER || kind == WIN_ENTRY; }

}  // namespace

std::string window_name(window_id id) {
    const std::string_view title = window_table[id].title ? window_table[id].title : "";
    const size_t start = title.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return std::string(title.substr(start, title.find_last_not_of(' ') - start + 1));
}

const window_description& description_of(window_id id) {
    static const window_description none{.id = W_NONE};
    for (const window_description& d : descriptions())
        if (d.id == id) return d;
    return none;
}

void reset_window_table() {
    for (int i = 0; i < WINDOW_COUNT; ++i) window_table[i] = window_def{};
    for (const window_description& d : descriptions()) {
        window_def& w = window_table[d.id];
        w.left = d.left;
        w.top = d.top;
        w.width = d.width;
        w.height = d.height;
        w.text_row = d.text_row;
        w.choice_row = d.choice_row;
        const bool field = has_input_field(d.kind & WIN_KIND_MASK);
        w.current = field ? d.field_col : d.current;
        w.first_visible = field ? d.field_row : d.first_visible;
        w.item_count = field ? d.field_len : d.item_count;
        const bool menu = (d.kind & WIN_KIND_MASK) == WIN_MENU;
        w.visible_rows = menu && !d.visible_rows ? menu_choices(d) : d.visible_rows;
        w.attr = d.attr;
        w.kind = d.kind;
        w.line_step = d.line_step;
        w.title = d.title;
        w.list_text = nullptr;
        size_t k = 0;
        for (; k < d.items.size() && k + 1 < WINDOW_ITEMS; ++k) w.items[k] = d.items[k];
        w.items[k] = nullptr;
    }
}
