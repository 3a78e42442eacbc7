#pragma once

#include <wx/dialog.h>

// Wakes a sleeping device with a Wake-on-LAN packet.
class VelWakeOnLan : public wxDialog
{
public:
    VelWakeOnLan(const wxString& title, const wxIcon& icon);

private:
    void OnClose(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
