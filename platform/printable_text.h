// Text from outside (file names, the port, TERM) as it may go on standard
// error without acting on the user's terminal.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Names longer than this are cut.
constexpr size_t SHOWN_NAME_LIMIT = 200;

// Control characters (C0, DEL, C1) as octal escapes of their bytes
// ("\033"), a byte that is not part of valid UTF-8 as "?", a backslash as
// "\\"; everything else unchanged.
std::string printable_text(std::string_view text);
// A name of at most `limit` bytes: a longer one keeps its end, behind "...".
std::string shown_name(std::string_view name, size_t limit = SHOWN_NAME_LIMIT);

// One line on standard error: "printwarden: " and the message, printable.
void say_error(std::string_view message);
