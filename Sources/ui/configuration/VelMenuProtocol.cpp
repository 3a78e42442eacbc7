#include "ui/configuration/VelMenuProtocol.h"

#include "ui/configuration/VolumeMenuOwner.h"
#include "core/model/VelDevice.h"
#include "core/model/VelShare.h"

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
VelMenuProtocol::VelMenuProtocol(VolumeMenuOwner* owner) : wxMenu(wxString()), m_owner(owner)
{
    const VelShare& share = owner->MenuShare();
    const bool unavailable = share.MountState == ShareUnavailable;
    const bool mounted = owner->IsMenuVolumeMounted();
    if (unavailable)
    {
        Append(wxID_ANY, wxString::Format(_("%s is unavailable: its device cannot be reached"), share.ShareName))
            ->Enable(false);
        AppendSeparator();
    }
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
    m_owner->OnVolumeMenu(event.GetId());
}
