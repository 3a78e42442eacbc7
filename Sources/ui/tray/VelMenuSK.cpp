/*
 * Builds and handles one device's submenu of the tray menu. The constructor appends either the
 * device's volume items, whose ids come from the tray menu's shared counter, or one placeholder
 * entry, and then the web-access entry. The fixed entries use small ids that this submenu's own
 * event table handles. Each handler looks the device up again by MAC through the owner and does
 * nothing when it is gone. The range [m_firstId, m_endId) covers the volume items bound to the
 * owner, and it is unbound by ReleaseVolumeItems or the destructor.
 */
#include "ui/tray/VelMenuSK.h"

#include "ui/tray/TrayMenuOwner.h"
#include "ui/tray/VolumeItems.h"
#include "core/volumes/VolumeJobs.h"
#include "core/base/NativeText.h"
#include "core/model/VelListDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/DeviceModels.h"

#include <wx/intl.h>

wxBEGIN_EVENT_TABLE(VelMenuSK, wxMenu)
    EVT_MENU(ShowDeviceId, VelMenuSK::OnShowDevice)
    EVT_MENU(WebAccessId, VelMenuSK::OnWebAccess)
    EVT_MENU(ConnectManuallyId, VelMenuSK::OnConnectManually)
wxEND_EVENT_TABLE()

VelMenuSK::VelMenuSK(const VelDevice& device, TrayMenuOwner& owner, int& nextId)
    : m_mac(device.MacAddress), m_owner(owner), m_firstId(nextId), m_endId(nextId)
{
    if (!device.Shares->IsEmpty())
    {
        // Append returns the counter past the items it added, so the recorded end makes unbinding
        // cover exactly this submenu's ids.
        nextId = VolumeItems::Append(*this, device, m_owner, nextId, wxString());
        m_endId = nextId;
    }
    else
    {
        AppendPlaceholder(device);
    }
    AppendSeparator();
    Append(WebAccessId, _("Web Access…"));
}

VelMenuSK::~VelMenuSK()
{
    ReleaseVolumeItems();
}

void VelMenuSK::ReleaseVolumeItems()
{
    VolumeItems::Unbind(m_owner, m_firstId, m_endId);
    // An emptied range makes the destructor's later unbind touch nothing, since a newer menu may
    // hold these ids by then.
    m_endId = m_firstId;
}

// Why the device shows no volume, and where to go instead.
void VelMenuSK::AppendPlaceholder(const VelDevice& device)
{
    // The legacy model is checked first, so it gets "Connect manually…" whatever its share list
    // status.
    if (device.Model == DeviceModels::LegacyModel)
        Append(ConnectManuallyId, _("Connect manually…"));
    else if (device.ShareListStatus == ShareListEmpty)
        Append(ShowDeviceId, _("No Volume…"));
    else
        Append(ShowDeviceId, _("Can’t List Volumes…"));
}

const VelDevice* VelMenuSK::Device() const
{
    return m_owner.Devices().FindByMac(m_mac);
}

void VelMenuSK::OnShowDevice(wxCommandEvent&)
{
    const VelDevice* device = Device();
    if (!device)
        return;
    m_owner.ShowVolumesOf(device->MacAddress);
    VelEvent::ShowConfiguration().Post();
}

void VelMenuSK::OnWebAccess(wxCommandEvent&)
{
    if (const VelDevice* device = Device())
        m_owner.OpenInBrowser("http://" + device->Network.ip + "/");
}

// The address reaches the file manager as one argument, never through a
// shell.
void VelMenuSK::OnConnectManually(wxCommandEvent&)
{
    if (const VelDevice* device = Device())
        m_owner.Volumes().OpenFolder(NativeText::From("smb://" + device->Network.ip));
}
