/*
 * Tests MacAddress: Parse accepts six two-digit hex groups joined all by colons or all by hyphens
 * and writes them in upper case with colons, Same compares two texts by that form, and Normalised
 * rewrites only texts that parse.
 */
#include "core/base/MacAddress.h"

#include <gtest/gtest.h>

// Every spelling a device or a user may write reads as one address, in one
// written form; anything else is no address.
TEST(MacAddress, ReadsEverySpellingIntoOneForm)
{
    const struct
    {
        const char* text;
        const char* written; // "" when the text is no address
    } cases[] = {
        {"00:11:22:33:44:55", "00:11:22:33:44:55"}, {"aa:BB:cc:DD:ee:FF", "AA:BB:CC:DD:EE:FF"},
        {"00-1a-2b-3c-4d-5e", "00:1A:2B:3C:4D:5E"}, {"00-11:22:33:44:55", ""},
        {"00:11:22:33:44", ""},                     {"00:11:22:33:44:55:", ""},
        {"0:011:22:33:44:55", ""},                  {"00:11:22:33:44:5g", ""},
        {"", ""},                                   {"../../x/11:22:33:44", ""},
        {"001122334455", ""},                       {"00.11.22.33.44.55", ""},
    };
    for (const auto& c : cases)
    {
        const std::optional<MacAddress> mac = MacAddress::Parse(c.text);
        // An empty written text marks a row that must not parse.
        EXPECT_EQ(*c.written != 0, mac.has_value()) << c.text;
        if (mac)
        {
            EXPECT_EQ(c.written, mac->Text()) << c.text;
        }
    }
}

TEST(MacAddress, SameWhateverTheSpelling)
{
    const struct
    {
        const char* one;
        const char* other;
        bool same;
    } cases[] = {
        {"66:77:88:99:AA:BB", "66:77:88:99:AA:BB", true},  {"66:77:88:99:AA:BB", "66-77-88-99-aa-bb", true},
        {"66:77:88:99:aa:bb", "66:77:88:99:AA:BB", true},  {"66:77:88:99:AA:BB", "66:77:88:99:AA:BC", false},
        {"66:77:88:99:AA:BB", "", false},                   {"66:77:88:99:AA:BB", "667788:99:AA:BB", false},
        {"Office", "Office", true},                         {"office", "Office", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, MacAddress::Same(c.one, c.other)) << c.one << " " << c.other;
}

TEST(MacAddress, NormalisedLeavesWhatIsNoAddress)
{
    EXPECT_EQ("00:1A:2B:3C:4D:5E", MacAddress::Normalised("00-1a-2b-3c-4d-5e"));
    // A text that is no address comes back unchanged.
    EXPECT_EQ("Office", MacAddress::Normalised("Office"));
}
