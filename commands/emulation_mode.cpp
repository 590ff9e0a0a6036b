#include "commands/emulation_mode.h"

#include <strings.h>

mode_switch_state printer_mode;

const mode_traits mode_table[4] = {
    {MODE_KELM, "KELM", " KELM     ", {"KELM", "ORV"}, "KELM", W_KELM_MENU, 0x01, 11},
    {MODE_HP, "HP", " HP       ", {"HP", "PCL"}, "HP", W_HP_MENU, 0x02, 5},
    {MODE_PLOTTER, "Plotter", " Plotter  ", {"GL", "plotter"}, "ORVGL", W_PLOTTER_MENU, 0x03, 4},
    {MODE_POSTSCRIPT, "PostScript", "PostScript", {"PS", "PostScript"}, "POSTSCRIPT", W_PS_MENU, 0x08, 0},
};

void reset_mode_switch_state() { printer_mode = mode_switch_state{}; }

const mode_traits* traits_of(emulation_mode mode) {
    for (const mode_traits& t : mode_table)
        if (t.mode == mode) return &t;
    return nullptr;
}

emulation_mode mode_of_menu(window_id menu) {
    for (const mode_traits& t : mode_table)
        if (t.menu == menu) return t.mode;
    return MODE_NONE;
}

window_id menu_of(emulation_mode mode) {
    const mode_traits* t = traits_of(mode);
    return t ? t->menu : W_NONE;
}

emulation_mode mode_of_word(const char* word) {
    for (const mode_traits& t : mode_table)
        for (const char* w : t.words)
            if (strcasecmp(word, w) == 0) return t.mode;
    return MODE_NONE;
}

std::string mode_word_list() {
    std::string list;
    for (const mode_traits& t : mode_table)
        for (const char* w : t.words) list += (list.empty() ? "" : ", ") + std::string(w);
    return list;
}

emulation_mode mode_from_number(int number) {
    return number >= MODE_KELM && number <= MODE_POSTSCRIPT ? static_cast<emulation_mode>(number) : MODE_NONE;
}
