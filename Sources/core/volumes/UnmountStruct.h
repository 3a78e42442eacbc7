#pragma once

#include <wx/object.h>
#include <wx/string.h>

// What an unmount asks for: one volume of one device.
class UnmountStruct : public wxObject
{
public:
    wxString Device;
    wxString Share;
};
