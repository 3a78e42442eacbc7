/*
 * Composes the screen-reader texts for device and volume rows by joining translated parts with ",
 * ". MountState decides by the protocol first and only then by the mount state.
 */
#include "core/model/SpokenText.h"

#include "core/model/VelDevice.h"
#include "core/model/VelShare.h"

#include <wx/intl.h>

namespace
{
const char* const Separator = ", ";
} // namespace

wxString SpokenText::DeviceRow(const VelDevice& device)
{
    return device.DeviceName + Separator + device.Model + Separator + device.Network.ip;
}

// Only SMB volumes are mounted; the others open by their protocol, over
// the network (HTTP, FTP) or not at all here (AFP).
wxString SpokenText::MountState(const VelShare& share)
{
    // Protocol names compare case-sensitively. An unknown protocol such as AFP falls through to
    // "not mounted", whatever its mount state.
    if (share.Protocol == "http" || share.Protocol == "ftp")
        return _("opened over the network");
    if (share.Protocol != "samba")
        return _("not mounted");
    switch (share.MountState)
    {
    case ShareMounting: return _("mounting");
    case ShareMounted: return _("mounted");
    case ShareMountFailed: return _("mount failed");
    case ShareUnavailable: return _("unavailable");
    // A samba volume in any state not listed above reads as not mounted.
    default: return _("not mounted");
    }
}

wxString SpokenText::VolumeRow(const VelShare& share, bool autoMount)
{
    return share.ShareName + Separator + MountState(share) + Separator +
           wxString::Format(_("protocol %s"), share.Protocol) + Separator +
           (autoMount ? _("mounts automatically") : _("not mounted automatically"));
}

wxString SpokenText::AutoMountBox(const wxString& shareName)
{
    return wxString::Format(_("Mount %s automatically"), shareName);
}
