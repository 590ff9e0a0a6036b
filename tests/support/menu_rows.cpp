#include "support/menu_rows.h"

#include <gtest/gtest.h>

#include "commands/command_menus.h"

int builtin_row(window_id menu, const std::string& label) {
    for (int row = 0; row < menu_builtin_count(menu); ++row)
        if (label == menu_builtin_label(menu, row)) return row;
    ADD_FAILURE() << "no built-in row \"" << label << "\" in menu " << menu;
    return 0;
}

std::string row_letter(int row) { return row >= 0 && row < 26 ? std::string(1, static_cast<char>('A' + row)) : ""; }

int row_key(int row) { return 'a' + row; }

int row_key(window_id menu, const std::string& label) { return row_key(builtin_row(menu, label)); }
