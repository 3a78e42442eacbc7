#include "core/base/PathComponent.h"

namespace
{
int HexValue(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool NeedsEscape(wxUniChar c)
{
    return c == '/' || c == '%' || c < 0x20 || c == 0x7f;
}
} // namespace

wxString PathComponent::Escaped(const wxString& name)
{
    if (name == "." || name == "..")
        return name == "." ? "%2E" : "%2E%2E";
    wxString component;
    component.reserve(name.length());
    for (wxUniChar c : name)
    {
        if (NeedsEscape(c))
            component += wxString::Format("%%%02X", static_cast<unsigned>(c.GetValue()));
        else
            component += c;
    }
    return component;
}

wxString PathComponent::Unescaped(const wxString& component)
{
    wxString name;
    name.reserve(component.length());
    for (size_t at = 0; at < component.length(); ++at)
    {
        const int high = at + 2 < component.length() && component[at] == '%' ? HexValue(component[at + 1]) : -1;
        const int low = high >= 0 ? HexValue(component[at + 2]) : -1;
        if (low < 0)
        {
            name += component[at];
            continue;
        }
        name += wxUniChar(high * 16 + low);
        at += 2;
    }
    return name;
}
