#include "VelMenuProtocol.h"

#include "configuration/VelShareItem.h"
#include "core/VelDevice.h"
#include "core/VelShare.h"
#include "core/VolumeJobs.h"

namespace
{
// The share record's field that says whether the device offers the volume
// over a protocol, in the menu's order. The labels are not translated.
struct ProtocolEntry
{
    int id;
    const char* label;
    wxString VelShare::*offered;
};
const ProtocolEntry ProtocolEntries[] = {
    {VelMenuProtocol::HttpId, " http", &VelShare::Http},
    {VelMenuProtocol::FtpId, " ftp", &VelShare::Proftpd},
    {VelMenuProtocol::AfpId, " afp", &VelShare::Netatalk},
    {VelMenuProtocol::SmbId, " smb", &VelShare::Samba},
};
} // namespace

wxBEGIN_EVENT_TABLE(VelMenuProtocol, wxMenu)
    EVT_MENU_RANGE(VelMenuProtocol::MountId, VelMenuProtocol::UnmountId, VelMenuProtocol::OnCommand)
wxEND_EVENT_TABLE()

// The check items are there for their look: none is checked.
VelMenuProtocol::VelMenuProtocol(VelShareItem* row) : wxMenu(wxString()), m_row(row)
{
    const VelShare& share = *row->GetShare();
    const VelDevice& device = *row->GetDevice();
    const bool mounted = VolumeJobs::IsMounted(device.IpAddress, device.DeviceName, share.ShareName);
    if (!mounted)
    {
        AppendCheckItem(MountId, wxString::Format(_("Mount %s"), share.ShareName));
        AppendSeparator();
    }
    Append(wxID_ANY, _("Preferred protocol:"));
    for (const ProtocolEntry& entry : ProtocolEntries)
    {
        // Exactly "yes": the device's document says nothing else for it.
        if (share.*entry.offered == "yes")
            AppendCheckItem(entry.id, entry.label);
    }
    if (mounted)
    {
        AppendSeparator();
        AppendCheckItem(UnmountId, wxString::Format(_("Unmount %s"), share.ShareName));
    }
}

void VelMenuProtocol::OnCommand(wxCommandEvent& event)
{
    m_row->OnVolumeMenu(event.GetId());
}
