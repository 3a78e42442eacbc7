/*
 * Escapes a name into a single path component and back, byte-sized codes only, with "%" as the
 * escape character.
 */
#include "core/base/PathComponent.h"

#include <cctype>

namespace
{
bool IsHexDigit(wxUniChar c)
{
    // The value must be below 0x80 so that isxdigit only ever sees ASCII codes.
    return c < 0x80 && std::isxdigit(static_cast<int>(c.GetValue()));
}

bool NeedsEscape(wxUniChar c)
{
    return c == '/' || c == '%' || c < 0x20 || c == 0x7f;
}
} // namespace

wxString PathComponent::Escaped(const wxString& name)
{
    // A lone "." or ".." would otherwise pass through unchanged, because dots are never escaped
    // elsewhere.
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
        unsigned long code = 0;
        // A "%" that is not followed by two hex digits is kept as it is.
        if (component[at] == '%' && at + 2 < component.length() && IsHexDigit(component[at + 1]) &&
            IsHexDigit(component[at + 2]) && component.Mid(at + 1, 2).ToULong(&code, 16))
        {
            name += wxUniChar(static_cast<wxUint32>(code));
            at += 2;
        }
        else
        {
            name += component[at];
        }
    }
    return name;
}
