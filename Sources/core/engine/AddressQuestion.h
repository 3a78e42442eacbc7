#pragma once

#include <wx/string.h>

// What the user is asked when a device is announced from another address
// than the one its saved account was used with, and nothing shows that the
// device is there: is it the device? The answer comes back as
// VelEvent::AddressAnswered.
struct AddressQuestion
{
    wxString mac;
    wxString deviceName;
    wxString trustedAddress; // where the account was last used
    wxString newAddress;     // where the device is announced now
};
