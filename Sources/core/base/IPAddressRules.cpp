/*
 * Checks and edits the text of an IPv4 entry with plain string work, without touching the control.
 * A keystroke or paste first goes through TextAfterKey or TextAfterPaste to build the text it
 * would leave. IsInvalid then judges that text part by part, through PartsAreValid and
 * IsValidPart. Once the address is complete, IsInvalid rewrites it with Canonical, and the Host
 * and Mask checks compare that canonical form. Nothing is kept between calls.
 */
#include "core/base/IPAddressRules.h"

#include <algorithm>

namespace
{
// Three dots separate the four parts of a complete address.
constexpr size_t MaxDots = 3;
constexpr size_t MaxPartLength = 3;
constexpr unsigned long MaxPartValue = 255;
// Key codes from 256 up are keys that produce no character; codes below 32 are control characters.
constexpr int FirstNonCharacterKey = 256;
constexpr int FirstPrintable = 32;

// Accepts only ASCII digits and is true for an empty part, so callers deal with emptiness first.
bool IsDigits(const wxString& part)
{
    return std::all_of(part.begin(), part.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

// An empty part passes only while typing, as in "1..". Digits are checked before ToULong, so only
// plain decimal is converted: "256" fails on its value, and "0123" fails on its length of four.
bool IsValidPart(const wxString& part, bool complete)
{
    if (part.empty())
        return !complete;
    unsigned long value = 0;
    return part.length() <= MaxPartLength && IsDigits(part) && part.ToULong(&value) && value <= MaxPartValue;
}

// Walks the parts from the left while text remains (so a final '.' adds no
// part) and stops at the first part that breaks the rules; false then.
bool PartsAreValid(const wxString& text, bool complete, size_t& count)
{
    count = 0;
    size_t start = 0;
    while (start < text.length())
    {
        const size_t dot = text.find('.', start);
        ++count;
        if (!IsValidPart(text.substr(start, dot == wxString::npos ? wxString::npos : dot - start), complete))
            return false;
        if (dot == wxString::npos)
            break;
        start = dot + 1;
    }
    return true;
}

// A part of digits without its leading zeros ("000" is "0"); other parts
// stay as they are.
wxString CanonicalPart(const wxString& part)
{
    if (part.empty() || !IsDigits(part))
        return part;
    const size_t first = part.find_first_not_of('0');
    // "000" becomes "0" and "010" becomes "10".
    return first == wxString::npos ? wxString("0") : part.substr(first);
}

// Keeps every dot and every empty part, so the rewritten text has as many dots and parts as the
// input.
wxString Canonical(const wxString& text)
{
    wxString result;
    size_t start = 0;
    for (;;)
    {
        const size_t dot = text.find('.', start);
        result += CanonicalPart(text.substr(start, dot == wxString::npos ? wxString::npos : dot - start));
        if (dot == wxString::npos)
            return result;
        result += '.';
        start = dot + 1;
    }
}

// The selection as an ordered range inside the text.
void Order(const wxString& text, long& from, long& to)
{
    // The positions may lie outside the text or come reversed; both are corrected here, so
    // Replaced always gets 0 <= from <= to <= length.
    const long length = static_cast<long>(text.length());
    from = std::clamp(from, 0L, length);
    to = std::clamp(to, 0L, length);
    if (from > to)
        std::swap(from, to);
}

wxString Replaced(const wxString& text, long from, long to, const wxString& insert)
{
    return text.substr(0, from) + insert + text.substr(to);
}
} // namespace

bool IPAddressRules::IsInvalid(wxString& text, Check check)
{
    const bool complete = check != Check::WhileTyping;
    const size_t dots = text.Freq('.');
    // A complete address needs exactly three dots, while a partial one may have fewer.
    if (complete ? dots != MaxDots : dots > MaxDots)
        return true;
    size_t parts = 0;
    bool invalid = !PartsAreValid(text, complete, parts);
    // While typing, the text is never rewritten.
    if (!complete)
        return invalid;

    // A trailing dot adds no part, so "1.2.3." has three dots but only three parts and is refused
    // here.
    invalid = invalid || parts < MaxDots + 1;
    text = Canonical(text);
    if (check == Check::Host)
        invalid = invalid || text == "0.0.0.0" || text == "255.255.255.255";
    if (check == Check::Mask)
        invalid = invalid || !IsContiguousMask(text);
    return invalid;
}

// Writes the four parts as a 32-character string of bits, eight per part, then reads the mask's
// shape off that string.
bool IPAddressRules::IsContiguousMask(const wxString& canonical)
{
    wxString bits;
    size_t start = 0;
    for (int part = 0; part < 4; ++part)
    {
        const size_t dot = canonical.find('.', start);
        // A dot must follow each of the first three parts and none the fourth, so anything other
        // than four parts is refused.
        if ((part < 3) == (dot == wxString::npos))
            return false;
        unsigned long value = 0;
        const wxString text = canonical.substr(start, dot == wxString::npos ? wxString::npos : dot - start);
        if (text.empty() || !IsDigits(text) || !text.ToULong(&value) || value > MaxPartValue)
            return false;
        for (int bit = 7; bit >= 0; --bit)
            bits += (value >> bit) & 1 ? '1' : '0';
        start = dot + 1;
    }
    return bits.StartsWith("1") && bits.EndsWith("0") && bits.Find("01") == wxNOT_FOUND;
}

bool IPAddressRules::IsNeverFiltered(int unicodeKey, int keyCode)
{
    // A unicodeKey of 0 marks an event that is not a character, so the key code decides.
    if (unicodeKey == 0)
        return keyCode >= FirstNonCharacterKey || (keyCode < FirstPrintable && keyCode != Backspace);
    return unicodeKey < FirstPrintable && unicodeKey != Backspace;
}

wxString IPAddressRules::TextAfterKey(const wxString& text, long from, long to, long caret, int key)
{
    Order(text, from, to);
    const bool erases = key == Backspace || key == Delete;
    // A selection is replaced by the typed character, or simply removed by Backspace or Delete.
    if (from != to)
        return Replaced(text, from, to, erases ? wxString() : wxString(wxUniChar(key)));
    caret = std::clamp(caret, 0L, static_cast<long>(text.length()));
    if (key == Backspace)
        return caret > 0 ? Replaced(text, caret - 1, caret, wxString()) : text;
    if (key == Delete)
        return caret < static_cast<long>(text.length()) ? Replaced(text, caret, caret + 1, wxString()) : text;
    return Replaced(text, caret, caret, wxString(wxUniChar(key)));
}

wxString IPAddressRules::TextAfterPaste(const wxString& text, long from, long to, long caret,
                                        const wxString& pasted)
{
    Order(text, from, to);
    // With no selection, the paste goes in at the clamped caret.
    if (from == to)
        from = to = std::clamp(caret, 0L, static_cast<long>(text.length()));
    return Replaced(text, from, to, pasted);
}
