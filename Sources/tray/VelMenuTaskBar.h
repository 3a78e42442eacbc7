#pragma once

#include <wx/menu.h>

class VelDevice;
class VelTaskbar;

// The tray icon's popup menu, built anew from the device list for every
// click: the devices (a submenu each when there are several, a lone
// device's volumes directly) and the four fixed commands. Volume items are
// bound to the tray icon while the menu lives.
class VelMenuTaskBar : public wxMenu
{
public:
    // The lone device's title item: opens its web page.
    static constexpr int DeviceTitleId = 0;

    explicit VelMenuTaskBar(VelTaskbar& taskbar);
    ~VelMenuTaskBar() override;

    // Removes the bindings of this menu's volume items and its submenus',
    // now rather than when it is destroyed: a newer menu uses their ids.
    void ReleaseVolumeItems();

private:
    void AppendDeviceSubmenus();
    void AppendLoneDevice(const VelDevice& device);
    void AppendFixedCommands();
    void OnDeviceTitle(wxCommandEvent& event);

    VelTaskbar& m_taskbar;
    const VelDevice* m_device = nullptr; // the lone device, not owned
    int m_nextId;                         // shared with the device submenus
    int m_firstOwnId;                     // this menu's own volume items: [m_firstOwnId, m_endOwnId)
    int m_endOwnId;

    wxDECLARE_EVENT_TABLE();
};
