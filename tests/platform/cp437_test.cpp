#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/cp437.h"

TEST(Cp437Fallback, LinesUseLineDrawingAndTheRestAscii) {
    struct {
        uint8_t byte;
        char line;
        char ascii;
        // clang-format off
    } cases[] = {
        {0xC4, 'q', '-'}, {0xB3, 'x', '|'}, {0xDA, 'l', '+'}, {0xBF, 'k', '+'}, {0xC0, 'm', '+'},
        {0xD9, 'j', '+'}, {0xCD, 'q', '='}, {0xBA, 'x', '|'}, {0xC9, 'l', '+'}, {0xBC, 'j', '+'},
        {0xC5, 'n', '+'}, {0xDB, '0', '#'}, {0xB1, 'a', '#'},
        {0x18, 0, '^'},   {0x19, 0, 'v'},   {0x11, 0, '<'},   {0x10, 0, '>'},
        {0x82, 0, 'e'},   {0x8E, 0, 'A'},   {'A', 0, 'A'},    {0xE3, 0, '?'},
    };
    // clang-format on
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

TEST(Cp437FromUtf8, NearestCharacters) {
    struct {
        const char* text;
        const char* shown;
        // clang-format off
    } cases[] = {
        {"Caf\xC3\xA9", "Caf\x82"},                                // its own: é
        {"\xC3\xBC\xC3\x9F\xC3\x84", "\x81\xE1\x8E"},           // ü ß Ä
        {"\xE2\x94\x8C\xE2\x95\x90\xE2\x94\x98", "\xDA\xCD\xD9"},  // box lines of its own
        {"\xE2\x94\x8F\xE2\x94\x81\xE2\x95\xAF", "\xDA\xC4\xD9"},  // heavy and round ones: light
        {"\xC3\x80\xC5\x81\xE1\xBA\xA1", "ALa"},                // À Ł ạ: without the accent
        {"\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x94", "\"x\" -"},   // quotes and dash
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "? ?"},                  // none: € and an emoji
        {"plain \x01 ASCII", "plain \x01 ASCII"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(utf8_to_cp437(c.text, out)) << c.text;
        EXPECT_EQ(out, c.shown) << c.text;
    }
}

TEST(Cp437FromUtf8, MalformedTextIsRefused) {
    for (const char* text : {"Caf\x82", "\xC3", "\xC3(", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                             "\xF5\x80\x80\x80", "\xE2\x94"}) {
        std::string out = "kept";
        EXPECT_FALSE(utf8_to_cp437(text, out)) << text;
        EXPECT_EQ(out, "kept");
    }
}
