#include "core/base/PathComponent.h"

namespace
{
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
