/*
 * Checks that Utf8Text::Sanitize replaces each invalid byte with one replacement sequence and
 * keeps all valid UTF-8 as it was. It also checks that Decode turns bytes into a wxString the same
 * way, keeping the text around a bad byte, and gives an empty string for nullptr.
 */
#include "core/base/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The replacement text as a std::string, so expected outputs can be built with +.
const std::string R = Utf8Text::Replacement;
}

TEST(Utf8Text, BadBytesAreReplacedOneByOneAndTheRestIsKept)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // Replacement is per byte, not per sequence. An overlong E0 80 AF gives three replacements,
    // and a cut F0 9F 98 gives three. A NUL byte is replaced too.
    const Case cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80"},
        {std::string("a\0b", 3), "a" + R + "b"},
        {"\xFF\xFE", R + R},
        {"x\xC3", "x" + R},                          // cut sequence at the end
        {"\xC3(", R + "("},                          // lead byte without continuation
        {"\xC0\xAF", R + R},                         // overlong "/"
        {"\xE0\x80\xAF", R + R + R},                 // overlong, three bytes
        {"\xED\xA0\x80", R + R + R},                 // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},         // above U+10FFFF
        {"\x80 continuation alone", R + " continuation alone"},
        {"\xF0\x9F\x98", R + R + R},                 // cut four-byte sequence
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, Utf8Text::Sanitize(c.in.data(), c.in.size())) << c.in;
}

TEST(Utf8Text, DecodingNeverLosesTheWholeText)
{
    const std::string bytes = "IP=1.2.3.4 \xFF NAME=Caf\xC3\xA9";
    EXPECT_EQ(wxString::FromUTF8("IP=1.2.3.4 \xEF\xBF\xBD NAME=Caf\xC3\xA9"),
              Utf8Text::Decode(bytes.data(), bytes.size()));
    // A null pointer decodes to an empty string rather than failing.
    EXPECT_EQ(wxString(), Utf8Text::Decode(nullptr));
    EXPECT_EQ(wxString::FromUTF8("B\xC3\xBCro"), Utf8Text::Decode("B\xC3\xBCro"));
}
