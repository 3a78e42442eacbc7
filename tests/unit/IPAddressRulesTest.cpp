/*
 * Tests the IPAddressRules checks an address field applies. IsInvalid judges a text under one
 * check and may rewrite it in place, TextAfterKey and TextAfterPaste predict the text an edit
 * leaves, and IsNeverFiltered picks the keys that bypass the filter. Each test walks a table and
 * tags failures with the row, so a new case is one more table line. The typing and paste tests
 * chain two steps: the edit yields a text, then the while-typing check decides whether the field
 * takes it.
 */
#include "core/base/IPAddressRules.h"

#include <gtest/gtest.h>

namespace
{
// A text judged under one set of flags: the verdict, and for a complete
// address the text as rewritten.
struct Verdict
{
    const char* text;
    IPAddressRules::Check check;
    bool invalid;
    const char* rewritten; // null: the text stays as it was
};

// One-letter aliases keep every table row on one line.
constexpr IPAddressRules::Check T = IPAddressRules::Check::WhileTyping, C = IPAddressRules::Check::Complete,
                                H = IPAddressRules::Check::Host, M = IPAddressRules::Check::Mask;

const Verdict verdicts[] = {
    // While typing: at most three dots, parts of up to three digits worth
    // at most 255, empty parts allowed.
    {"", T, false, nullptr},
    {".", T, false, nullptr},
    {"1", T, false, nullptr},
    {"192.", T, false, nullptr},
    {"192.168", T, false, nullptr},
    {"1..2", T, false, nullptr},
    {"1.2.3.", T, false, nullptr},
    {"...", T, false, nullptr},
    {"255.255.255.255", T, false, nullptr},
    {"000", T, false, nullptr},
    {"1921", T, true, nullptr},
    {"192168", T, true, nullptr},
    {"256", T, true, nullptr},
    {"25.256", T, true, nullptr},
    {"1.2.3.4.", T, true, nullptr},
    {"....", T, true, nullptr},
    {"1a", T, true, nullptr},
    {"1.+", T, true, nullptr},
    {"-1", T, true, nullptr},
    {"1 .2", T, true, nullptr},
    {"\xc3\xa9", T, true, nullptr},
    {"\xd9\xa1", T, true, nullptr}, // an Arabic-Indic digit one
    // Complete: exactly three dots and four parts; canonical rewrite.
    {"", C, true, nullptr},
    {"10.0.0.1", C, false, "10.0.0.1"},
    {"192.168.001.010", C, false, "192.168.1.10"},
    {"000.00.0.007", C, false, "0.0.0.7"},
    {"10.0.0", C, true, nullptr},
    {"10.0.0.", C, true, "10.0.0."},
    {"10..0.1", C, true, "10..0.1"},
    {".10.0.1", C, true, ".10.0.1"},
    {"10.0.0.256", C, true, "10.0.0.256"},
    {"10.0.0.1a", C, true, "10.0.0.1a"},
    {"0010.0.0.1", C, true, "10.0.0.1"}, // four digits: refused, rewritten all the same
    {"0.0.0.0", C, false, "0.0.0.0"},
    {"255.255.255.255", C, false, "255.255.255.255"},
    // The device's own address (id 0).
    {"0.0.0.0", H, true, "0.0.0.0"},
    {"000.0.00.0", H, true, "0.0.0.0"},
    {"255.255.255.255", H, true, "255.255.255.255"},
    {"0.0.0.1", H, false, "0.0.0.1"},
    {"192.168.1.20", H, false, "192.168.1.20"},
    // The subnet mask (id 1): 1 to 31 leading ones.
    {"255.255.255.0", M, false, "255.255.255.0"},
    {"128.0.0.0", M, false, "128.0.0.0"},
    {"255.255.255.254", M, false, "255.255.255.254"},
    {"255.255.252.0", M, false, "255.255.252.0"},
    {"255.255.255.000", M, false, "255.255.255.0"},
    {"255.255.0.255", M, true, "255.255.0.255"},
    {"0.0.0.0", M, true, "0.0.0.0"},
    {"255.255.255.255", M, true, "255.255.255.255"},
    {"255.254.255.0", M, true, "255.254.255.0"},
    {"0.255.255.255", M, true, "0.255.255.255"},
    // Flags without `complete` are not looked at.
    {"0.0.0.0", T, false, nullptr},
    {"255.255", T, false, nullptr},
};

// What a keystroke leaves: text, selection [from, to), caret, key.
struct Keystroke
{
    const char* text;
    // The selection's ends may come in either order, as the leftwards row shows; the caret is
    // given apart from them.
    long from, to, caret;
    int key;
    const char* result;
};

const Keystroke keystrokes[] = {
    {"", 0, 0, 0, '1', "1"},
    {"19", 2, 2, 2, '2', "192"},
    {"192", 3, 3, 3, '.', "192."},
    {"192.168", 4, 4, 4, IPAddressRules::Backspace, "192168"},
    {"192.168", 3, 3, 3, IPAddressRules::Delete, "192168"},
    {"192.168", 0, 0, 0, IPAddressRules::Backspace, "192.168"},
    {"192.168", 7, 7, 7, IPAddressRules::Delete, "192.168"},
    {"192.168.1.1", 4, 7, 7, '2', "192.2.1.1"},
    {"192.168.1.1", 7, 4, 4, '2', "192.2.1.1"}, // the selection made leftwards
    {"192.168.1.1", 4, 7, 7, IPAddressRules::Backspace, "192..1.1"},
    {"192.168.1.1", 4, 7, 4, IPAddressRules::Delete, "192..1.1"},
    {"12", 1, 1, 1, '0', "102"},
};

struct Paste
{
    const char* text;
    long from, to, caret;
    const char* pasted;
    const char* result;
    bool acceptedWhileTyping;
};

const Paste pastes[] = {
    {"", 0, 0, 0, "10.0.0.1", "10.0.0.1", true},
    {"10.0.0.1", 8, 8, 8, "10.0.0.1", "10.0.0.110.0.0.1", false},
    {"", 0, 0, 0, "abc", "abc", false},
    {"10.0.0.1", 0, 2, 2, "192", "192.0.0.1", true},
    {"10.0.0.1", 3, 3, 3, "", "10.0.0.1", true},
};
} // namespace

TEST(IPAddressRules, EveryTextUnderEveryFlag)
{
    for (const Verdict& v : verdicts)
    {
        const wxString original = wxString::FromUTF8(v.text);
        // IsInvalid takes the text by reference and may rewrite it, so a copy is judged and the
        // original kept to compare with when rewritten is null.
        wxString text = original;
        SCOPED_TRACE(testing::Message() << "'" << v.text << "' check=" << static_cast<int>(v.check));
        EXPECT_EQ(v.invalid, IPAddressRules::IsInvalid(text, v.check));
        EXPECT_EQ(v.rewritten ? wxString::FromUTF8(v.rewritten) : original, text);
    }
}

TEST(IPAddressRules, AcceptedMasksAreExactlyThePrefixesOneToThirtyOne)
{
    for (int bits = 0; bits <= 32; ++bits)
    {
        const unsigned long value = bits == 0 ? 0 : 0xffffffffUL << (32 - bits) & 0xffffffffUL;
        wxString mask = wxString::Format("%lu.%lu.%lu.%lu", value >> 24, value >> 16 & 255, value >> 8 & 255,
                                         value & 255);
        EXPECT_EQ(bits >= 1 && bits <= 31, IPAddressRules::IsContiguousMask(mask)) << mask;
        EXPECT_EQ(!(bits >= 1 && bits <= 31), IPAddressRules::IsInvalid(mask, IPAddressRules::Check::Mask)) << mask;
    }
    // A mask needs exactly four numeric parts: three parts, five parts or a letter are refused.
    EXPECT_FALSE(IPAddressRules::IsContiguousMask("255.255.255"));
    EXPECT_FALSE(IPAddressRules::IsContiguousMask("255.255.255.0.0"));
    EXPECT_FALSE(IPAddressRules::IsContiguousMask("255.x.0.0"));
}

TEST(IPAddressRules, KeystrokesEditTheTextLikeTheControl)
{
    for (const Keystroke& k : keystrokes)
    {
        SCOPED_TRACE(testing::Message() << "'" << k.text << "' [" << k.from << "," << k.to << ") caret " << k.caret
                                        << " key " << k.key);
        EXPECT_EQ(wxString(k.result), IPAddressRules::TextAfterKey(k.text, k.from, k.to, k.caret, k.key));
    }
}

TEST(IPAddressRules, TypingAnAddressKeyByKey)
{
    // The partial test decides each key against what it would leave.
    const struct
    {
        const char* before;
        int key;
        bool accepted;
    } steps[] = {
        {"", '1', true},       {"1", '9', true},       {"19", '2', true},     {"192", '.', true},
        {"192", '1', false},   {"25", '6', false},     {"25", '5', true},     {"1.2.3", '.', true},
        {"1.2.3.", '.', false}, {"1", 'a', false},      {"1", '+', false},     {"1", '-', false},
        {"1", ' ', false},     {"1", 0xe9, false},     {"1", 0x3a9, false},   {"", '.', true},
    };
    for (const auto& step : steps)
    {
        // Position 99 lies past the end of every before text, and the rows expect the key to land
        // at the end: "192" with '1' must give "1921", four digits in one part, which is refused.
        wxString after = IPAddressRules::TextAfterKey(step.before, 99, 99, 99, step.key);
        // A key is accepted only when the while-typing check finds nothing wrong with what it
        // leaves; letters, signs, spaces and non-ASCII code points are all refused.
        EXPECT_EQ(!step.accepted, IPAddressRules::IsInvalid(after, IPAddressRules::Check::WhileTyping))
            << "'" << step.before << "' + " << step.key;
    }
}

TEST(IPAddressRules, KeysThatAreNeverFiltered)
{
    const struct
    {
        int unicodeKey, keyCode;
        bool untouched;
    } keys[] = {
        {'\t', '\t', true},     {'\r', '\r', true},  {27, 27, true},        {0, 314 /* left arrow */, true},
        {0, 317 /* down */, true}, {0, 340 /* F1 */, true}, {8, 8, false}, {127, 127, false},
        {'1', '1', false},      {'a', 'a', false},   {0xe9, 0xe9, false},   {0x3a9, 0, false},
    };
    // A key with unicode value 0, which carries no character, passes untouched whatever its key
    // code, as do tab, return and code 27; 8, 127 and every character key go through the filter.
    for (const auto& k : keys)
        EXPECT_EQ(k.untouched, IPAddressRules::IsNeverFiltered(k.unicodeKey, k.keyCode))
            << k.unicodeKey << "/" << k.keyCode;
}

TEST(IPAddressRules, PastesReplaceTheSelectionOrGoInAtTheCaret)
{
    for (const Paste& p : pastes)
    {
        SCOPED_TRACE(testing::Message() << "'" << p.pasted << "' into '" << p.text << "'");
        wxString result = IPAddressRules::TextAfterPaste(p.text, p.from, p.to, p.caret, p.pasted);
        EXPECT_EQ(wxString(p.result), result);
        // Each row records both the text a paste leaves and whether the field would take it while
        // typing.
        EXPECT_EQ(!p.acceptedWhileTyping, IPAddressRules::IsInvalid(result, IPAddressRules::Check::WhileTyping));
    }
}
