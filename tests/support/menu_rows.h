// A command menu's rows found by their labels, so that a test names the
// row it means rather than its place, and a new row needs no test edit.
#pragma once
#include <string>

#include "ui/ids.h"

// The place (from 0) of a menu's built-in row `label`; the test fails
// when there is none.
int builtin_row(window_id menu, const std::string& label);
// The letter of row `row` as the screen and `rows` show it ("A" for the
// first); none past Z.
std::string row_letter(int row);
// The key of that letter, which picks the row while the menu shows its
// first page; the key of the built-in row `label` of a menu.
int row_key(int row);
int row_key(window_id menu, const std::string& label);
