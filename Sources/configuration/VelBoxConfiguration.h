#pragma once

#include <wx/dialog.h>

// The configuration window: the devices on the left, the current device's
// network settings and volumes on the right. Closing it only hides it.
class VelBoxConfiguration : public wxDialog
{
public:
    VelBoxConfiguration(const wxString& title, const wxIcon& icon);

    void ShowAndRaise();

    // Makes the row of every device at `ip` the selected one and turns to
    // the "Volumes" page, without a page-change notification (the tray's
    // device submenu does this before it asks for the window).
    void ShowDeviceVolumes(const wxString& ip);

    // DeviceListChanged: a device named by the event's string was added or
    // updated (integer 0) or went away (1).
    void OnDeviceListChanged(wxCommandEvent& event);

private:
    void OnClose(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
