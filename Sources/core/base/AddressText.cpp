#include "core/base/AddressText.h"

#include "core/base/IPAddressRules.h"

namespace
{
bool IsHexDigit(wxUniChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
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
    return !text.empty() && CanonicalIPv4(text) == text;
}

wxString AddressText::CanonicalIPv4(const wxString& text)
{
    wxString canonical = text;
    return IPAddressRules::IsInvalid(canonical, IPAddressRules::Check::Complete) ? wxString() : canonical;
}

bool AddressText::SameMac(const wxString& one, const wxString& other)
{
    const auto normalized = [](wxString mac) {
        mac.Replace("-", ":");
        return mac.Upper();
    };
    return normalized(one) == normalized(other);
}
