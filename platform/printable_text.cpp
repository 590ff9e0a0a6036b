#include "platform/printable_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

namespace {

void put_octal(std::string& out, uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\%03o", byte);
    out += text;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
size_t sequence_length(std::string_view s, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t b = byte(at);
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const uint8_t b1 = n > 1 ? byte(at + 1) : 0;
    if (n == 2 && b < 0xC2) return 0;
    if (n == 3 && ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0))) return 0;
    if (n == 4 && ((b == 0xF0 && b1 < 0x90) || b > 0xF4 || (b == 0xF4 && b1 >= 0x90))) return 0;
    return n;
}

}  // namespace

std::string printable_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        const size_t n = sequence_length(text, i);
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        const bool c0_or_del = n == 1 && (b < 0x20 || b == 0x7F);
        const bool c1 = n == 2 && b == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0;
        if (c0_or_del || c1) {
            for (size_t k = 0; k < n; ++k) put_octal(out, static_cast<uint8_t>(text[i + k]));
        } else if (b == '\\') {
            out += "\\\\";
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string shown_name(std::string_view name, size_t limit) {
    constexpr std::string_view CUT = "...";
    if (name.size() <= limit || limit <= CUT.size()) return std::string(name);
    size_t from = name.size() - (limit - CUT.size());
    // Not inside a character.
    while (from < name.size() && (static_cast<uint8_t>(name[from]) & 0xC0) == 0x80) ++from;
    return std::string(CUT) + std::string(name.substr(from));
}

void say_error(std::string_view message) { platform().write_stderr("printwarden: " + printable_text(message) + "\n"); }
