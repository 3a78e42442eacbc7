#pragma once

#include <wx/string.h>

// What one share-listing job needs to know of its device: its MAC address
// (to name it in the result), where to ask, as whom, and which listing
// variant its model speaks (a DeviceModels listing variant).
struct ListingRequest
{
    wxString mac;
    wxString ip;
    wxString user;
    wxString password;
    int variant = 0;
};
