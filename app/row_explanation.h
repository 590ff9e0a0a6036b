// What F1 shows for a command-menu row: the explanation of the bytes it
// sends, of the file it sends, or the window it opens.
#pragma once
#include <string>
#include <vector>

#include "ui/ids.h"

std::vector<std::string> explain_menu_row(window_id menu, int row);
