/*
 * Builds a device's tray submenu: its volume items, or a single placeholder explaining why there
 * are none, then Web Access. Volume items take ids from the caller's counter, which the
 * constructor advances; the range from m_firstId up to m_endId is what ReleaseVolumeItems unbinds
 * from the taskbar, on destruction at the latest. Handlers go to the taskbar, the configuration
 * window or the file manager.
 */
#include "tray/VelMenuSK.h"

#include "tray/VelTaskbar.h"
#include "tray/VolumeItems.h"
#include "core/volumes/FileManagers.h"
#include "core/base/NativeText.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/DeviceModels.h"

#include <wx/intl.h>

wxBEGIN_EVENT_TABLE(VelMenuSK, wxMenu)
    EVT_MENU(ShowDeviceId, VelMenuSK::OnShowDevice)
    EVT_MENU(WebAccessId, VelMenuSK::OnWebAccess)
    EVT_MENU(ConnectManuallyId, VelMenuSK::OnConnectManually)
wxEND_EVENT_TABLE()

VelMenuSK::VelMenuSK(const VelDevice& device, VelTaskbar& taskbar, int& nextId)
    : m_device(device), m_taskbar(taskbar), m_firstId(nextId), m_endId(nextId)
{
    // m_endId moves only when volume items are appended; with a placeholder the range stays empty.
    if (!m_device.Shares->IsEmpty())
    {
        nextId = VolumeItems::Append(*this, m_device, m_taskbar, nextId, wxString());
        m_endId = nextId;
    }
    else
    {
        AppendPlaceholder();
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
    VolumeItems::Unbind(m_taskbar, m_firstId, m_endId);
    // Collapsing the range lets the destructor's release cover no ids after an earlier one.
    m_endId = m_firstId;
}

// Why the device shows no volume, and where to go instead.
void VelMenuSK::AppendPlaceholder()
{
    // A legacy model gets the manual connection whatever its list status.
    if (m_device.Model == DeviceModels::LegacyModel)
        Append(ConnectManuallyId, _("Connect manually…"));
    else if (m_device.ShareListStatus == ShareListEmpty)
        Append(ShowDeviceId, _("No Volume…"));
    else
        Append(ShowDeviceId, _("Can’t List Volumes…"));
}

void VelMenuSK::OnShowDevice(wxCommandEvent&)
{
    // Selects the device's volumes before the configuration window is asked to show.
    m_taskbar.ShowVolumesOf(m_device.Network.ip);
    VelEvent::ShowConfiguration().Post();
}

void VelMenuSK::OnWebAccess(wxCommandEvent&)
{
    m_taskbar.OpenInBrowser("http://" + m_device.Network.ip + "/");
}

// The address reaches the file manager as one argument, never through a
// shell.
void VelMenuSK::OnConnectManually(wxCommandEvent&)
{
    FileManagers::OpenFolder(NativeText::From("smb://" + m_device.Network.ip));
}
