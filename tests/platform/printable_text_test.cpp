#include <gtest/gtest.h>

#include <string>

#include "platform/printable_text.h"

TEST(PrintableText, ControlCharactersAndBrokenUtf8AreShownEscaped) {
    struct {
        std::string text;
        std::string shown;
        // clang-format off
    } cases[] = {
        {"plain name.prn", "plain name.prn"},
        {"\x1b]0;X\a", "\\033]0;X\\007"},   // a title sequence does nothing
        {"tab\there\nnew", "tab\\011here\\012new"},
        {"del\x7f", "del\\177"},
        {"c1 \xc2\x9b" "2J", "c1 \\302\\2332J"},  // CSI as a C1 character
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays
        {"bad \xff\xc3 end", "bad ?? end"},
        {"over\xc0\xaflong", "over??long"},
        {"back\\slash", "back\\\\slash"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(printable_text(c.text), c.shown) << c.shown;
}

TEST(PrintableText, LongNamesKeepTheirEnd) {
    EXPECT_EQ(shown_name("short"), "short");
    const std::string name = std::string(300, 'a') + "/report.ps";
    const std::string shown = shown_name(name);
    EXPECT_EQ(shown.size(), SHOWN_NAME_LIMIT);
    EXPECT_EQ(shown.substr(0, 3), "...");
    EXPECT_EQ(shown.substr(shown.size() - 10), "/report.ps");
    // Never inside a character.
    EXPECT_EQ(shown_name("\xc3\xa9\xc3\xa9\xc3\xa9", 5), "...\xc3\xa9");
}
