/*
 * Checks the two readings of dotted IPv4 text. IsIPv4 accepts only four decimal parts of 0 to 255
 * with no leading zeros. CanonicalIPv4 also accepts leading zeros up to three digits and rewrites
 * each part without them.
 */
#include "core/base/AddressText.h"

#include <gtest/gtest.h>

TEST(AddressText, IPv4Addresses)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // A trailing space, a sign, a missing part or a fifth part each make the whole text invalid.
    const Case cases[] = {
        {"192.168.1.9", true}, {"0.0.0.0", true},     {"255.255.255.255", true}, {"256.1.1.1", false},
        {"1.2.3", false},      {"1.2.3.4.5", false},  {"1..3.4", false},         {"1.2.3.4 ", false},
        {"0001.2.3.4", false}, {"../../etc", false},  {"", false},               {"a.b.c.d", false},
        {"1.2.3.-4", false},   {"evil.example", false}, {"10.0.0.0", true},
        // Leading zeros: the resolver would read 010 as octal 8.
        {"192.168.001.010", false}, {"192.168.1.010", false}, {"00.1.2.3", false}, {"1.2.3.00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, AddressText::IsIPv4(c.text)) << c.text;
}

// Each part is read in decimal, as the address entry reads it.
TEST(AddressText, CanonicalIPv4)
{
    const struct
    {
        const char* text;
        const char* canonical; // "" when the text is no address
    } cases[] = {
        {"192.168.1.10", "192.168.1.10"}, {"192.168.001.010", "192.168.1.10"}, {"000.00.0.007", "0.0.0.7"},
        {"010.8.08.255", "10.8.8.255"},   {"0001.2.3.4", ""},                  {"1.2.3.256", ""},
        {"1.2.3", ""},                    {"1.2.3.4 ", ""},                    {"", ""},
        {"1.2.3.+4", ""},
    };
    // "0001.2.3.4" is refused by both functions, because a part has four digits even though its
    // value is under 256.
    for (const auto& c : cases)
        EXPECT_EQ(c.canonical, AddressText::CanonicalIPv4(c.text)) << c.text;
}
