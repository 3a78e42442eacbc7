/*
 * Checks MAC text by its fixed shape, then writes it once in uppercase with colons.
 */
#include "core/base/MacAddress.h"

namespace
{
constexpr size_t MacLength = 17; // "00:11:22:33:44:55"

bool IsHexDigit(wxUniChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
} // namespace

std::optional<MacAddress> MacAddress::Parse(const wxString& text)
{
    // Only the 17-character form passes. The separator is taken from position 2, so mixing ":" and
    // "-" fails.
    if (text.length() != MacLength)
        return std::nullopt;
    const wxUniChar separator = text[2];
    if (separator != ':' && separator != '-')
        return std::nullopt;
    for (size_t i = 0; i < MacLength; ++i)
    {
        // Positions 2, 5, 8, 11 and 14 must hold the separator; every other position must hold a
        // hex digit.
        const bool separatorPlace = i % 3 == 2;
        if (separatorPlace ? text[i] != separator : !IsHexDigit(text[i]))
            return std::nullopt;
    }
    wxString written = text.Upper();
    if (separator == '-')
        written.Replace("-", ":");
    return MacAddress(written);
}

wxString MacAddress::Normalised(const wxString& text)
{
    const std::optional<MacAddress> mac = Parse(text);
    return mac ? mac->Text() : text;
}

bool MacAddress::Same(const wxString& one, const wxString& other)
{
    return Normalised(one) == Normalised(other);
}
