#include "ui/window_table.h"

#include <cstring>
#include <string>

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

const built_texts& texts() {
    static const built_texts t;
    return t;
}

struct initial_record {
    uint8_t left, top, width, height, text_row, choice_row, current;
    uint16_t first_visible, item_count;
    uint8_t visible_rows;
    uint16_t attr;
    uint8_t kind, line_step;
};

constexpr uint8_t MENU_C = WIN_MENU | WIN_CENTRED;

const initial_record initial[WINDOW_COUNT] = {
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x70, WIN_MENU, 1},
    {20, 4, 40, 15, 2, 2, 1, 0, 0, 6, 0x70, MENU_C, 2},
    {12, 3, 56, 20, 1, 1, 1, 0, 0, 18, 0x70, WIN_LIST, 1},
    {12, 3, 56, 20, 1, 1, 1, 0, 0, 18, 0x70, WIN_LIST, 1},
    {12, 3, 56, 20, 1, 1, 1, 0, 0, 18, 0x70, WIN_LIST, 1},
    {12, 3, 56, 20, 1, 1, 1, 0, 0, 18, 0x70, WIN_LIST, 1},
    {24, 6, 28, 15, 2, 2, 1, 0, 0, 12, 0x30, MENU_C, 1},
    {14, 8, 50, 8, 2, 2, 1, 0, 0, 3, 0x34, WIN_TEXT, 1},
    {15, 7, 46, 8, 2, 2, 0, 0, 3, 3, 0x30, WIN_FORM, 1},
    {16, 8, 46, 6, 2, 2, 0, 0, 2, 2, 0x30, WIN_FORM, 2},
    {18, 6, 42, 6, 2, 2, 1, 0, 0, 3, 0x30, WIN_MENU, 1},
    {18, 6, 0, 0, 2, 2, 1, 0, 0, 0, 0x30, WIN_MENU, 1},
    {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0x30, WIN_LIST, 1},
    {12, 5, 53, 14, 1, 1, 1, 0, 0, 12, 0x30, WIN_LIST, 1},
    {24, 7, 30, 5, 2, 2, 21, 2, 3, 1, 0x30, WIN_NUMBER, 1},
    {24, 9, 40, 5, 2, 2, 29, 2, 5, 1, 0x30, WIN_NUMBER, 1},
    {16, 9, 0, 6, 2, 2, 0, 0, 3, 3, 0x70, WIN_TEXT, 1},
    {19, 9, 40, 8, 2, 2, 0, 0, 3, 4, 0x70, WIN_TEXT, 1},
    {17, 6, 46, 13, 2, 2, 1, 0, 0, 5, 0x30, MENU_C, 2},
    {7, 3, 64, 20, 2, 2, 0, 0, 9, 9, 0x70, WIN_FORM, 2},
    {10, 8, 58, 10, 2, 2, 0, 0, 4, 4, 0x70, WIN_FORM, 2},
    {12, 10, 54, 8, 2, 2, 0, 0, 3, 3, 0x70, WIN_FORM, 2},
    {6, 4, 70, 17, 2, 2, 0, 0, 10, 10, 0x70, WIN_FORM, 1},
    {14, 5, 46, 14, 2, 2, 0, 0, 6, 6, 0x30, WIN_FORM, 1},
    {10, 4, 60, 18, 2, 2, 0, 0, 10, 10, 0x30, WIN_FORM, 1},
    {3, 3, 74, 20, 1, 4, 1, 0, 0, 15, 0x30, WIN_PCL_FONTS, 1},
    {18, 6, 42, 8, 2, 2, 0, 0, 0, 5, 0x30, WIN_MENU, 1},
    {3, 3, 74, 20, 1, 1, 1, 0, 0, 18, 0x30, WIN_TYPE1_FONTS, 1},
    {3, 3, 74, 20, 1, 3, 1, 0, 0, 16, 0x30, WIN_KELM_FONTS, 1},
    {8, 5, 60, 7, 2, 2, 3, 5, 53, 53, 0x70, WIN_ENTRY, 1},
    {11, 3, 58, 20, 1, 1, 1, 0, 0, 18, 0x70, WIN_LIST, 1},
    {13, 4, 52, 17, 1, 1, 1, 0, 0, 15, 0x30, WIN_LIST, 1},
    {8, 5, 60, 7, 2, 2, 3, 5, 53, 53, 0x30, WIN_ENTRY, 1},
    {4, 3, 72, 20, 2, 8, 1, 0, 0, 3, 0x70, WIN_MENU, 1},
    {14, 9, 28, 5, 1, 1, 0, 0, 2, 2, 0x30, WIN_FORM, 1},
    {25, 7, 0, 5, 2, 2, 0, 2, 12, 12, 0x70, WIN_ENTRY, 1},
    {18, 7, 42, 8, 1, 5, 1, 0, 0, 2, 0x70, MENU_C, 1},
};

void set_items(int id, std::initializer_list<const char*> lines) {
    int i = 0;
    for (const char* l : lines) window_table[id].items[i++] = l;
    window_table[id].items[i] = nullptr;
}

void set_titles() {
    const char* titles[WINDOW_COUNT] = {};
    const built_texts& t = texts();
    titles[1] = " Main Menu ";
    titles[2] = t.title2.c_str();
    titles[3] = t.title3.c_str();
    titles[4] = t.title4.c_str();
    titles[5] = " PostScript Commands ";
    titles[6] = " Select Printer Port ";
    titles[7] = " ";
    titles[8] = " Page Format ";
    titles[9] = " Paper Source and Size ";
    titles[10] = " Font Selection ";
    titles[11] = " Resident Fonts ";
    titles[12] = " Select a Font Card ";
    titles[13] = " Select a Font ";
    titles[14] = " Number of Copies ";
    titles[15] = " Line Spacing ";
    titles[18] = " Power-On Default Setup ";
    titles[19] = " ORV KELM Defaults ";
    titles[20] = " HP Defaults ";
    titles[21] = " Plotter Defaults ";
    titles[22] = " Defaults Common to All Modes ";
    titles[23] = " PostScript Defaults ";
    titles[24] = " Fonts for Idle-Time Scan Conversion ";
    titles[25] = " Font Download ";
    titles[26] = " Set Pen Thickness ";
    titles[27] = " Font Download ";
    titles[28] = " Font Download ";
    titles[29] = " Specify New Font Path ";
    titles[30] = " Select a Downloaded Font ";
    titles[31] = " Delete Downloaded Fonts ";
    titles[32] = " Print a File ";
    titles[33] = " Downloaded Fonts ";
    titles[34] = " Set Margins ";
    for (int i = 0; i < WINDOW_COUNT; ++i) window_table[i].title = titles[i];
}

void set_all_items() {
    const built_texts& t = texts();
    set_items(1, {"Setup with ORV KELM Commands", "Setup with HP Commands", "Setup with Plotter Commands",
                  MAIN_ITEM4_NOTICE, "Set Power-On Defaults", "Select Printer Port"});
    set_items(6, {"LPT1:", "LPT2:", "LPT3:", "LPT4:", "LPT5:", "COM1:", "COM2:", "COM3:", "COM4:",
                  "COM5:", "Other Printer", "Output to a File"});
    set_items(7, {" "});
    set_items(8, {"  Lines Per Page:", " ", "  Paper Source:", "  Paper Size  :"});
    set_items(9, {"  Paper Source:", "  Paper Size  :"});
    set_items(10, {" Select a Resident Font ", " Select a Font from a Card ", " Select a Downloaded Font "});
    set_items(14, {" How many copies ? ___"});
    set_items(15, {" How many lines per inch ? _____"});
    set_items(17, {"  The power-on defaults that have ", " been specified are now being set.",
                   "                                  ", "  This should not take more than  ",
                   "        about 20 seconds.         "});
    set_items(18, {" Specify ORV KELM Defaults ", " Specify HP Defaults ", " Specify Plotter Defaults ",
                   " Specify Defaults Common to All Modes", " Set Printer to Specified Defaults"});
    set_items(19, {" Coordinate System        :", " Automatic CR after LF    :",
                   " Default LF after CR      :", " Default Character Set    :",
                   " Default Line Spacing     :     Lines per Inch", " Parse the ESC @ command as     bytes",
                   " Font Error Intervention  :            on font error", " Default Font Source      :",
                   " Default Font Position    :"});
    set_items(20, {" Default Lines Per Page:", " Default Symbol Set    :", " Default Font Source   :",
                   " Default Font Position :"});
    set_items(21, {" B-size Paper Simulation :", " Enhanced Mode Operation :", " Color Simulation        :"});
    set_items(22, {"Default Emulation Mode :", " ", "INIT* parallel interface signal :", " ",
                   "Paper Tray Definition :", " ", "Default Orientation   :", " ", "Default Paper Source  :",
                   "Default paper -- Tray 1              :", "Default paper -- Tray 2              :",
                   "Default envelope -- Envelope Feeder  :", "Default paper -- Manual Paper        :",
                   "Default form -- Manual Envelope      :"});
    set_items(23, {" Start Page         :", " ", " Tray Switching     :", " ", " Paper Jam Recovery :", " ",
                   " Timeouts (in seconds)", t.w23_rule.c_str(), "   Wait        :", "   Manual Feed :",
                   "   Job         :"});
    set_items(24, {" Typeface:", " ", "   Vertical Point Size:", " Horizontal Point Size:",
                   "              Rotation:", "   Range of Characters:", " ", " ", " Typeface:", " ",
                   "   Vertical Point Size:", " Horizontal Point Size:", "              Rotation:",
                   "   Range of Characters:"});
    set_items(25, {"                               Point  Symbol",
                   "  ID     Typeface       Pitch   Size    Set   Style  Weight  Orient'n",
                   t.w25_rule.c_str()});
    set_items(26, {" 0.085 mm (minimum)          (1 dots)", " 0.17  mm                    (2 dots)",
                   " 0.34  mm (default)          (4 dots)", " 0.068 mm                    (8 dots)",
                   " 1.02  mm                    (12 dots)"});
    set_items(28, {"  ID      Typeface              Pitch   Point Weight Posture Code Page",
                   t.w28_rule.c_str()});
    set_items(29, {" In the space below, enter the name of the drive",
                   " and directory where your fonts are stored:"});
    set_items(32, {" In the space below, enter the name", " of the file to be printed:"});
    const char* side = t.w33_side.c_str();
    set_items(33, {"          Below is a list of fonts that were downloaded",
                   "                    in the last session.               ", " ",
                   "          Please select the choice that corresponds to ",
                   "             the status of the printer since then:     ", " ",
                   "   The Printer has been turned off.", "   The Printer has not remained in",
                   "   The Printer has remained on, and in", t.w33_top.c_str(), side, side, side, side, side,
                   side, t.w33_bottom.c_str()});
    set_items(34, {"Left Margin :", " ", "Top Margin  :"});
    set_items(36, {" ", " Do you wish to change the printer to", " the defaults that have been specified?", " ",
                   " Yes", " No "});
}

}  // namespace

void reset_window_table() {
    for (int i = 0; i < WINDOW_COUNT; ++i) {
        const initial_record& r = initial[i];
        window_def& w = window_table[i];
        w = window_def{};
        w.left = r.left;
        w.top = r.top;
        w.width = r.width;
        w.height = r.height;
        w.text_row = r.text_row;
        w.choice_row = r.choice_row;
        w.current = r.current;
        w.first_visible = r.first_visible;
        w.item_count = r.item_count;
        w.visible_rows = r.visible_rows;
        w.attr = r.attr;
        w.kind = r.kind;
        w.line_step = r.line_step;
        w.list_text = nullptr;
    }
    set_titles();
    set_all_items();
}
