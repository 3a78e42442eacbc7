#pragma once

#include <wx/menu.h>
#include <wx/string.h>

class VelDevice;
class TrayMenuOwner;

// One device's submenu of the tray menu: its volumes, or one entry that says
// why there are none and leads somewhere useful, and its web page. Its fixed
// items are handled here, for its own device, which they look up by its MAC
// when chosen (the record may be gone by then); its volume items are bound
// to the tray icon until the submenu goes.
class VelMenuSK : public wxMenu
{
public:
    enum Item
    {
        ShowDeviceId = 0,     // "No Volume…" / "Can’t List Volumes…"
        WebAccessId = 1,      // "Web Access…"
        ConnectManuallyId = 2 // "Connect manually…"
    };

    // `nextId`: the tray menu's id counter, advanced past this submenu's
    // volume items.
    VelMenuSK(const VelDevice& device, TrayMenuOwner& owner, int& nextId);
    ~VelMenuSK() override;

    // Removes the bindings of its volume items before it is destroyed.
    void ReleaseVolumeItems();

private:
    void AppendPlaceholder(const VelDevice& device);
    // The submenu's device as it is now; null when it is gone.
    const VelDevice* Device() const;
    void OnShowDevice(wxCommandEvent& event);
    void OnWebAccess(wxCommandEvent& event);
    void OnConnectManually(wxCommandEvent& event);

    wxString m_mac;
    TrayMenuOwner& m_owner;
    int m_firstId;
    int m_endId;

    wxDECLARE_EVENT_TABLE();
};
