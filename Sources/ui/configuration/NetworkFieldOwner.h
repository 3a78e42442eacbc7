#pragma once

#include <wx/string.h>

// What an address entry of the Network page asks of the window that shows
// the selected device's settings.
class NetworkFieldOwner
{
public:
    // The value a refused text in the field `id` (an AddressField) gives
    // way to: what the device reported.
    virtual wxString GetNetworkFieldValue(int id) const = 0;
    // Takes the page's fields into the selected device's pending settings.
    virtual void TakeUpNetworkFields() = 0;

protected:
    ~NetworkFieldOwner() = default;
};
