#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/cp437.h"

TEST(Cp437Fallback, LinesUseLineDrawingAndTheRestAscii) {
    struct {
        uint8_t byte;
        char line;
        char ascii;
    } cases[] = {
        {0xC4, 'q', '-'}, {0xB3, 'x', '|'}, {0xDA, 'l', '+'}, {0xBF, 'k', '+'}, {0xC0, 'm', '+'},
        {0xD9, 'j', '+'}, {0xCD, 'q', '='}, {0xBA, 'x', '|'}, {0xC9, 'l', '+'}, {0xBC, 'j', '+'},
        {0xC5, 'n', '+'}, {0xDB, '0', '#'}, {0xB1, 'a', '#'},
        {0x18, 0, '^'},   {0x19, 0, 'v'},   {0x11, 0, '<'},   {0x10, 0, '>'},
        {0x82, 0, 'e'},   {0x8E, 0, 'A'},   {'A', 0, 'A'},    {0xE3, 0, '?'},
    };
    for (const auto& c : cases) {
        cp437_stand_in s = cp437_fallback(c.byte);
        EXPECT_EQ(s.line, c.line) << int(c.byte);
        EXPECT_EQ(s.ascii, c.ascii) << int(c.byte);
    }
    // Every character has something to draw.
    for (int b = 0; b < 256; ++b) {
        cp437_stand_in s = cp437_fallback(static_cast<uint8_t>(b));
        EXPECT_TRUE(s.line != 0 || (s.ascii >= 32 && s.ascii < 127)) << b;
    }
}

TEST(Cp437Fallback, TypedNamesInTheLocalesEncoding) {
    const std::string typed = "caf\x82.txt";  // as typed: code page 437
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(locale_file_name(typed), typed);  // nothing to write it as: unchanged
    EXPECT_EQ(locale_file_name("/tmp/plain.prn"), "/tmp/plain.prn");
    if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "C.utf8")) GTEST_SKIP() << "no UTF-8 locale";
    EXPECT_EQ(locale_file_name(typed), "caf\xC3\xA9.txt");
    std::setlocale(LC_CTYPE, "C");
}
