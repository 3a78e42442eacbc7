/*
 * Builds the tray's popup menu from the taskbar's device list each time one is made. Several
 * devices each get a VelMenuSK submenu; a single device gets a title item and its volume items
 * directly in this menu, indented. The fixed commands always close the menu. Volume item ids count
 * up from VelTaskbar::FirstVolumeId through m_nextId, which is also handed to each submenu. Only
 * the ids this menu binds itself fall in [m_firstOwnId, m_endOwnId).
 */
#include "tray/VelMenuTaskBar.h"

#include "tray/VelMenuSK.h"
#include "tray/VelTaskbar.h"
#include "tray/VolumeItems.h"
#include "core/model/VelListDevice.h"

#include <wx/intl.h>

namespace
{
// A lone device's volumes are indented under its name.
const wxString VolumeIndent = "     ";
} // namespace

wxBEGIN_EVENT_TABLE(VelMenuTaskBar, wxMenu)
    EVT_MENU(DeviceTitleId, VelMenuTaskBar::OnDeviceTitle)
wxEND_EVENT_TABLE()

VelMenuTaskBar::VelMenuTaskBar(VelTaskbar& taskbar)
    : m_taskbar(taskbar), m_nextId(VelTaskbar::FirstVolumeId), m_firstOwnId(m_nextId), m_endOwnId(m_nextId)
{
    m_taskbar.MenuBuilt(*this);
    const VelListDevice& devices = m_taskbar.Devices();
    // With no devices neither branch runs, and the menu holds only the fixed commands.
    if (devices.GetCount() > 1)
        AppendDeviceSubmenus();
    else if (devices.GetCount() == 1)
        AppendLoneDevice(*devices.GetFirst()->GetData());
    AppendFixedCommands();
}

// The submenus remove their own bindings as the base class deletes them.
VelMenuTaskBar::~VelMenuTaskBar()
{
    // With several devices m_endOwnId still equals m_firstOwnId, so this menu's own range is empty
    // and only the submenus hold volume bindings.
    VolumeItems::Unbind(m_taskbar, m_firstOwnId, m_endOwnId);
    m_taskbar.MenuGone(*this);
}

void VelMenuTaskBar::ReleaseVolumeItems()
{
    VolumeItems::Unbind(m_taskbar, m_firstOwnId, m_endOwnId);
    // Collapsing the range keeps the destructor from unbinding ids that a newer menu may have
    // bound since.
    m_endOwnId = m_firstOwnId;
    for (const wxMenuItem* item : GetMenuItems())
    {
        // Only VelMenuSK submenus carry volume items; for other items the cast yields null.
        if (auto submenu = dynamic_cast<VelMenuSK*>(item->GetSubMenu()))
            submenu->ReleaseVolumeItems();
    }
}

void VelMenuTaskBar::AppendDeviceSubmenus()
{
    for (auto node = m_taskbar.Devices().GetFirst(); node; node = node->GetNext())
    {
        const VelDevice& device = *node->GetData();
        AppendSubMenu(new VelMenuSK(device, m_taskbar, m_nextId), device.DeviceName);
    }
}

void VelMenuTaskBar::AppendLoneDevice(const VelDevice& device)
{
    m_loneDeviceMac = device.MacAddress;
    Append(DeviceTitleId, device.DeviceName);
    // The returned next free id also closes this menu's own range of volume ids.
    m_nextId = VolumeItems::Append(*this, device, m_taskbar, m_nextId, VolumeIndent);
    m_endOwnId = m_nextId;
}

void VelMenuTaskBar::AppendFixedCommands()
{
    AppendSeparator();
    Append(VelTaskbar::WakeOnLanCommand, _("Wake Up a Device…"));
    Append(VelTaskbar::ConfigurationCommand, _("Configuration Window…"));
    AppendSeparator();
    Append(VelTaskbar::PreferencesCommand, _("Preferences…"));
    Append(VelTaskbar::QuitCommand, _("Quit Vantrel"));
}

void VelMenuTaskBar::OnDeviceTitle(wxCommandEvent&)
{
    // The device is looked up again by MAC address at click time, so one removed from the list
    // since the menu was built opens nothing.
    if (const VelDevice* device = m_taskbar.Devices().FindByMac(m_loneDeviceMac))
        m_taskbar.OpenInBrowser("http://" + device->Network.ip + "/");
}
