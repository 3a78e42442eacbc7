#pragma once

#include <wx/dialog.h>

// Tells whether the wake-up packet went out; modal over the Wake-on-LAN
// dialog.
class VelWakeOnLanMessage : public wxDialog
{
public:
    VelWakeOnLanMessage(wxWindow* parent, int width);
};
