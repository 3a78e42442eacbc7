/*
 * Checks that BinaryText::Base2Text gives the binary digits of a plain decimal string, drops
 * leading zeros ("007" gives "111"), goes past 32 bits, and returns an empty string for signs,
 * spaces, non-digits, empty or oversized input.
 */
#include "core/BinaryText.h"

#include <gtest/gtest.h>

TEST(BinaryText, Base2TextCases)
{
    const struct
    {
        const char* input;
        const char* expected;
    } cases[] = {
        {"255", "11111111"}, {"0", "0"}, {"1", "1"}, {"2", "10"}, {"128", "10000000"}, {"007", "111"},
        {"4294967296", "100000000000000000000000000000000"},
        {"", ""}, {"abc", ""}, {"-1", ""}, {"+5", ""}, {"1.5", ""}, {" 5", ""}, {"5 ", ""},
        {"99999999999999999999999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.expected), BinaryText::Base2Text(c.input)) << "input '" << c.input << "'";
}
