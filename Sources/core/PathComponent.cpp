/*
 * Escapes a name from the network so it stays one path component, for example "a/b" becomes
 * "a%2Fb".
 */
#include "PathComponent.h"

wxString PathComponent::Escaped(const wxString& name)
{
    if (name == "." || name == "..")
        return name == "." ? "%2E" : "%2E%2E";
    wxString component(name);
    component.Replace("/", "%2F");
    component.Replace(wxString(wxUniChar(0)), "%00");
    return component;
}
