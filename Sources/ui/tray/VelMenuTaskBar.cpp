/*
 * Builds the tray's popup menu from the owner's device list. With more than one device it appends
 * a submenu each, with exactly one a title entry and that device's indented volumes, and with none
 * only the fixed commands. m_nextId starts at FirstVolumeId and is passed by reference to every
 * submenu, so no two volume items of one menu share an id. Only this menu's own volume items fall
 * in [m_firstOwnId, m_endOwnId); the submenus track and unbind their own.
 */
#include "ui/tray/VelMenuTaskBar.h"

#include "ui/tray/VelMenuSK.h"
#include "ui/tray/TrayMenuOwner.h"
#include "ui/tray/VolumeItems.h"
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

VelMenuTaskBar::VelMenuTaskBar(TrayMenuOwner& owner)
    : m_owner(owner), m_nextId(TrayMenuOwner::FirstVolumeId), m_firstOwnId(m_nextId), m_endOwnId(m_nextId)
{
    // Registration comes before any binding: the owner releases older live menus first, so their
    // later unbinding cannot erase this menu's bindings under the same ids.
    m_owner.MenuBuilt(*this);
    const VelListDevice& devices = m_owner.Devices();
    if (devices.GetCount() > 1)
        AppendDeviceSubmenus();
    else if (devices.GetCount() == 1)
        AppendLoneDevice(*devices.GetFirst()->GetData());
    AppendFixedCommands();
}

// The submenus remove their own bindings as the base class deletes them.
VelMenuTaskBar::~VelMenuTaskBar()
{
    VolumeItems::Unbind(m_owner, m_firstOwnId, m_endOwnId);
    m_owner.MenuGone(*this);
}

void VelMenuTaskBar::ReleaseVolumeItems()
{
    VolumeItems::Unbind(m_owner, m_firstOwnId, m_endOwnId);
    // Emptying the range leaves the destructor's unbind with nothing to remove.
    m_endOwnId = m_firstOwnId;
    for (const wxMenuItem* item : GetMenuItems())
    {
        if (auto submenu = dynamic_cast<VelMenuSK*>(item->GetSubMenu()))
            submenu->ReleaseVolumeItems();
    }
}

void VelMenuTaskBar::AppendDeviceSubmenus()
{
    for (auto node = m_owner.Devices().GetFirst(); node; node = node->GetNext())
    {
        const VelDevice& device = *node->GetData();
        // Each submenu advances the shared counter, so if the first one leaves it at 10003, the
        // next one's items start at 10003.
        AppendSubMenu(new VelMenuSK(device, m_owner, m_nextId), device.DeviceName);
    }
}

void VelMenuTaskBar::AppendLoneDevice(const VelDevice& device)
{
    m_loneDeviceMac = device.MacAddress;
    Append(DeviceTitleId, device.DeviceName);
    m_nextId = VolumeItems::Append(*this, device, m_owner, m_nextId, VolumeIndent);
    m_endOwnId = m_nextId;
}

void VelMenuTaskBar::AppendFixedCommands()
{
    AppendSeparator();
    Append(TrayMenuOwner::WakeOnLanCommand, _("Wake Up a Device…"));
    Append(TrayMenuOwner::ConfigurationCommand, _("Configuration Window…"));
    AppendSeparator();
    Append(TrayMenuOwner::PreferencesCommand, _("Preferences…"));
    Append(TrayMenuOwner::QuitCommand, _("Quit Vantrel"));
}

void VelMenuTaskBar::OnDeviceTitle(wxCommandEvent&)
{
    // The device is looked up by its MAC when chosen, because the record seen at build time may be
    // gone; nothing happens then.
    if (const VelDevice* device = m_owner.Devices().FindByMac(m_loneDeviceMac))
        m_owner.OpenInBrowser("http://" + device->Network.ip + "/");
}
