// Building expected printer bytes in the settings tests.
#pragma once
#include <initializer_list>
#include <string>

inline std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// The escape byte followed by printable text.
inline std::string esc(const std::string& text) { return "\x1b" + text; }
