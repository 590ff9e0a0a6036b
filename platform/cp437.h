// Code page 437 to Unicode and back.
#pragma once
#include <cstdint>
#include <string>

char32_t cp437_to_unicode(uint8_t byte);
// The code page 437 byte for a Unicode character, or -1 when there is none.
int unicode_to_cp437(char32_t ch);
// A run of code page 437 bytes as UTF-8.
std::string cp437_to_utf8(const std::string& bytes);
void append_utf8(std::string& out, char32_t ch);
