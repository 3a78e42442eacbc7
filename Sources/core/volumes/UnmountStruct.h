#pragma once

#include <wx/string.h>

// What an unmount asks for: one volume of one device (the address finds
// the volume's GIO mount).
class UnmountStruct
{
public:
    wxString Device;
    wxString Share;
    wxString Ip;
    wxString Mac; // the device's, handed on to the outcome: two devices may share a name
};
