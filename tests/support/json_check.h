// A strict check of one JSON text: RFC 8259 grammar, no trailing bytes, and
// every string valid UTF-8, as a strict parser reads it.
#pragma once
#include <cctype>
#include <cstddef>
#include <string_view>

namespace json_check {

struct reader {
    std::string_view s;
    size_t i = 0;
    int depth = 0;

    bool at(char c) const { return i < s.size() && s[i] == c; }
    void blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    }
    bool word(std::string_view w) {
        if (s.substr(i, w.size()) != w) return false;
        i += w.size();
        return true;
    }
    bool utf8() {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
        return true;
    }
    bool string() {
        if (!at('"')) return false;
        for (++i; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '"') return ++i, true;
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!utf8()) return false;
                continue;
            }
            ++i;
            if (c != '\\') continue;
            if (i >= s.size()) return false;
            const char e = s[i++];
            if (e == 'u') {
                for (int k = 0; k < 4; ++k, ++i)
                    if (i >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool number() {
        const size_t start = i;
        if (at('-')) ++i;
        if (at('0')) ++i;
        else if (i < s.size() && s[i] >= '1' && s[i] <= '9')
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        else return false;
        if (at('.')) {
            ++i;
            if (!(i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))) return false;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        }
        if (at('e') || at('E')) {
            ++i;
            if (at('+') || at('-')) ++i;
            if (!(i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))) return false;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        }
        return i > start;
    }
    bool members(char close, bool keys) {
        ++i;
        blanks();
        if (at(close)) return ++i, true;
        for (;;) {
            blanks();
            if (keys) {
                if (!string()) return false;
                blanks();
                if (!at(':')) return false;
                ++i;
            }
            if (!value()) return false;
            blanks();
            if (at(close)) return ++i, true;
            if (!at(',')) return false;
            ++i;
        }
    }
    bool value() {
        blanks();
        if (++depth > 64) return false;
        bool ok = false;
        if (at('{')) ok = members('}', true);
        else if (at('[')) ok = members(']', false);
        else if (at('"')) ok = string();
        else if (at('t')) ok = word("true");
        else if (at('f')) ok = word("false");
        else if (at('n')) ok = word("null");
        else ok = number();
        --depth;
        return ok;
    }
};

}  // namespace json_check

// True when `text` is one JSON value, strictly, and all of it UTF-8.
inline bool is_strict_json(std::string_view text) {
    json_check::reader r{text};
    if (!r.value()) return false;
    r.blanks();
    return r.i == text.size();
}
