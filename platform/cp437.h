// Code page 437 to Unicode and back.
#pragma once
#include <cstdint>
#include <string>

char32_t cp437_to_unicode(uint8_t byte);
// The code page 437 byte for a Unicode character, or -1 when there is none.
int unicode_to_cp437(char32_t ch);
// The code page 437 byte that shows a Unicode character best: its own,
// else the nearest (a letter without its accent, a straight quote, a light
// line for a heavy one), else '?'.
int nearest_cp437(char32_t ch);
// UTF-8 text in code page 437, each character as nearest_cp437 gives it
// and ASCII as it stands. False, `out` untouched, when `text` is not
// well-formed UTF-8.
bool utf8_to_cp437(const std::string& text, std::string& out);
// A run of code page 437 bytes as UTF-8.
std::string cp437_to_utf8(const std::string& bytes);
void append_utf8(std::string& out, char32_t ch);

// How a character is drawn where the locale cannot show it: the letter of
// the terminal's line-drawing character (0 when it has none), else an ASCII
// stand-in.
struct cp437_stand_in {
    char line;
    char ascii;
};
cp437_stand_in cp437_fallback(uint8_t byte);

// A name typed on the screen (code page 437) in the locale's encoding, so
// that it names the file it shows. A character the locale cannot write
// keeps its byte.
std::string locale_file_name(const std::string& typed);
