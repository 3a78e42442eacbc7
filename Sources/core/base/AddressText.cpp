#include "core/base/AddressText.h"

#include <wx/tokenzr.h>

namespace
{
bool IsHexDigit(wxUniChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDecimalByte(const wxString& part)
{
    if (part.empty() || part.length() > 3)
        return false;
    unsigned value = 0;
    for (wxUniChar c : part)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c.GetValue() - '0');
    }
    return value <= 255;
}
} // namespace

bool AddressText::IsMac(const wxString& text)
{
    constexpr size_t MacLength = 17; // "00:11:22:33:44:55"
    if (text.length() != MacLength)
        return false;
    for (size_t i = 0; i < MacLength; ++i)
    {
        const bool separatorPlace = i % 3 == 2;
        if (separatorPlace ? text[i] != ':' : !IsHexDigit(text[i]))
            return false;
    }
    return true;
}

bool AddressText::IsIPv4(const wxString& text)
{
    const wxArrayString parts = wxSplit(text, '.', '\0');
    if (parts.size() != 4)
        return false;
    for (const wxString& part : parts)
    {
        if (!IsDecimalByte(part))
            return false;
    }
    return true;
}

bool AddressText::SameMac(const wxString& one, const wxString& other)
{
    const auto normalized = [](wxString mac) {
        mac.Replace("-", ":");
        return mac.Upper();
    };
    return normalized(one) == normalized(other);
}
