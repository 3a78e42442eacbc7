#include "core/launch/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

TEST(TerminalText, DropsWhatATerminalObeysAndKeepsEveryOtherCharacterWhole)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string text;
        std::string line;  // Line()
        std::string lines; // Lines()
    } const cases[] = {
        {"Office", "Office", "Office"},
        {"Büro ☃", "Büro ☃", "Büro ☃"},
        {"Archiv 🗄 \u00a0é\u00ff", "Archiv 🗄 \u00a0é\u00ff", "Archiv 🗄 \u00a0é\u00ff"},
        // ESC sequences: the ESC goes, what followed it is shown.
        {"\x1b[31mRed\x1b[0m", "[31mRed[0m", "[31mRed[0m"},
        {"\x1b]0;title\x07Office", "]0;titleOffice", "]0;titleOffice"},
        {"\x1b" "c", "c", "c"},
        // C1: CSI (U+009B) is ESC [ in one character; NEL, OSC, ST; the first and last.
        {"A\u009b2JB", "A2JB", "A2JB"},
        {"\u0080\u0085\u009d\u009c\u009fX", "X", "X"},
        // C0 and DEL.
        {"\x01\x08\x0b\x0c\x1f" "DEL\x7f", "DEL", "DEL"},
        {"over\rwrite", "overwrite", "overwrite"},
        // Line ends and tabs lay out the output; within a line they go.
        {"a\tb\nc\n", "abc", "a\tb\nc\n"},
        // Bytes that are no UTF-8 (a lone 0x9B byte is CSI to some
        // terminals) become U+FFFD; so does a NUL, which GLib's check stops at.
        {"A\x9b" "2J\xff", "A\ufffd2J\ufffd", "A\ufffd2J\ufffd"},
        {"a\0b"s, "a\ufffdb", "a\ufffdb"},
        {"", "", ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(TerminalText::Line(test.text), test.line);
        EXPECT_EQ(TerminalText::Lines(test.text), test.lines);
    }
}

TEST(TerminalText, ControlsAreC0DelAndC1)
{
    for (char32_t code : {0x00u, 0x09u, 0x0au, 0x1bu, 0x1fu, 0x7fu, 0x80u, 0x9bu, 0x9fu})
        EXPECT_TRUE(TerminalText::IsControl(code)) << code;
    for (char32_t code : {0x20u, 0x41u, 0x7eu, 0xa0u, 0xe9u, 0x2603u, 0xfffdu, 0x1f5c4u})
        EXPECT_FALSE(TerminalText::IsControl(code)) << code;
}
