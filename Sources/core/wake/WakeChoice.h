#pragma once

#include <wx/string.h>

#include <optional>

// What the user chose in the Wake-on-LAN dialog. A remembered device is
// offered as "name (MAC)", and a name may hold brackets of its own
// ("Office (main) (02:10:20:12:34:56)"): the MAC is the last bracketed part.
class WakeChoice
{
public:
    // The text after the last "(", up to the ")" that follows it (to the end
    // when none does); nothing when the choice has no "(".
    static std::optional<wxString> BracketedMac(const wxString& choice);
};
