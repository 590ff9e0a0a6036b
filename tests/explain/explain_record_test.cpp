// Numbers as the explanation writes them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "explain/explain_record.h"

namespace {

// What printf makes of the value, trailing zeros cut.
std::string printf_text(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

}  // namespace

TEST(explain_record, NumberTextCutsTrailingZeros) {
    const struct {
        double value;
        int decimals;
        const char* text;
        // clang-format off
    } cases[] = {
        {3, 2, "3"},           {16.666666, 2, "16.67"}, {0.3, 1, "0.3"},   {0.05, 2, "0.05"},
        {-12.5, 1, "-12.5"},   {-0.001, 2, "0"},         {0, 3, "0"},       {1440.0 / 7, 1, "205.7"},
        {0.125, 2, "0.12"},    {2.5, 0, "2"},            {1e13, 1, "10000000000000"},
        {123.456789, 8, "123.456789"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(number_text(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
}

// Values of the menus' kinds (pitch, point, lines per inch) round as printf does.
TEST(explain_record, NumberTextRoundsAsPrintf) {
    for (int decimals = 0; decimals <= 3; ++decimals)
        for (int n = -3000; n <= 3000; ++n)
            for (double divisor : {1.0, 7.0, 8.0, 40.0, 300.0}) {
                const double value = n / divisor;
                ASSERT_EQ(number_text(value, decimals), printf_text(value, decimals)) << value << " to " << decimals;
            }
}

// Whole numbers as llround gives them, halves away from zero, also where
// a halving constant would round the sum (0.49999999999999994).
TEST(explain_record, RoundedAsLlround) {
    // clang-format off
    const double values[] = {0,   0.49999999999999994, 0.5,    1.5,     2.5,    -0.5,  -2.5, -2.4999,
                             1e15 + 0.5, 4503599627370497.0, 9e18, 11.811023622047244, 300.0 / 25.4};
    // clang-format on
    for (double v : values) EXPECT_EQ(rounded(v), std::llround(v)) << v;
    EXPECT_EQ(rounded(std::nan("")), LLONG_MIN);
    EXPECT_EQ(rounded(1e300), LLONG_MIN);
}
