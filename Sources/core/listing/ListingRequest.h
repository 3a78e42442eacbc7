#pragma once

#include <wx/string.h>

// What one share-listing job needs to know of its device: its MAC address
// (to name it in the result), where to ask, as whom, and which listing
// variant its model speaks (a DeviceModels listing variant), and the crypt
// method pinned for its challenge login (CryptSalt::Name; empty when none
// is).
struct ListingRequest
{
    wxString mac;
    wxString ip;
    wxString user;
    wxString password;
    int variant = 0;
    wxString cryptPin;
};
