// What F1 shows for a command-menu row: the explanation of the bytes it
// sends, of the file it sends, or the window it opens.
#pragma once
#include <string>
#include <vector>

#include "explain/explain_record.h"
#include "ui/ids.h"

// A line per command of `bytes`, "PCL  Number of copies: 3", read from the
// language `start`; at most a screenful of lines, then how many more.
std::vector<std::string> explanation_lines(const std::string& bytes, explain_language start);

std::vector<std::string> explain_menu_row(window_id menu, int row);
