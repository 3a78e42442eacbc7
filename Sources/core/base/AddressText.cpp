/*
 * Both checks rest on IPAddressRules' complete check, which rewrites its argument into canonical
 * form.
 */
#include "core/base/AddressText.h"

#include "core/base/IPAddressRules.h"

bool AddressText::IsIPv4(const wxString& text)
{
    return !text.empty() && CanonicalIPv4(text) == text;
}

wxString AddressText::CanonicalIPv4(const wxString& text)
{
    wxString canonical = text;
    return IPAddressRules::IsInvalid(canonical, IPAddressRules::Check::Complete) ? wxString() : canonical;
}
