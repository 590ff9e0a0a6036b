// Names too long for their place are shown by their end, where the file is
// named.
#pragma once
#include <string>
#include <string_view>

// The name when it has at most `room` characters, else "..." and its last
// room - 3 characters.
std::string name_end(std::string_view name, int room);
