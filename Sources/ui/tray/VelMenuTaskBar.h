#pragma once

#include <wx/menu.h>
#include <wx/string.h>

class VelDevice;
class TrayMenuOwner;

// The tray icon's popup menu, built anew from the device list for every
// click: the devices (a submenu each when there are several, a lone
// device's volumes directly) and the four fixed commands. Volume items are
// bound to the tray icon while the menu lives. A menu outlives records
// (a popup keeps handling events, the exported menu waits to be rebuilt):
// it keeps the lone device's MAC and looks the device up when its title is
// chosen.
class VelMenuTaskBar : public wxMenu
{
public:
    // The lone device's title item: opens its web page.
    static constexpr int DeviceTitleId = 0;

    explicit VelMenuTaskBar(TrayMenuOwner& owner);
    ~VelMenuTaskBar() override;

    // Removes the bindings of this menu's volume items and its submenus',
    // now rather than when it is destroyed: a newer menu uses their ids.
    void ReleaseVolumeItems();

private:
    void AppendDeviceSubmenus();
    void AppendLoneDevice(const VelDevice& device);
    void AppendFixedCommands();
    void OnDeviceTitle(wxCommandEvent& event);

    TrayMenuOwner& m_owner;
    wxString m_loneDeviceMac; // empty in the other layouts
    int m_nextId;                         // shared with the device submenus
    int m_firstOwnId;                     // this menu's own volume items: [m_firstOwnId, m_endOwnId)
    int m_endOwnId;

    wxDECLARE_EVENT_TABLE();
};
