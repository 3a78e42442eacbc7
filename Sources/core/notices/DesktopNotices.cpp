#include "core/notices/DesktopNotices.h"

#include "core/notices/DesktopNotifier.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"

#include <wx/intl.h>

DesktopNotices::DesktopNotices(DesktopNotifier& notifier, const VelListDevice& devices)
    : m_notifier(notifier), m_devices(devices)
{
}

void DesktopNotices::SetIconShown(bool shown)
{
    m_iconShown = shown;
    std::vector<wxString> found;
    found.swap(m_foundBeforeDecided);
    for (const wxString& mac : found)
        DeviceFound(mac);
}

void DesktopNotices::ProgramRuns()
{
    m_notifier.Send({"program runs", _("Vantrel is running"),
                     _("Start Vantrel again from the application menu to open its window."), {}, {}});
}

// The same choice as the icon's blinking, shown where no icon can blink.
void DesktopNotices::DeviceFound(const wxString& mac)
{
    if (!m_iconShown)
    {
        if (m_foundBeforeDecided.size() < MaxFoundBeforeDecided)
            m_foundBeforeDecided.push_back(mac);
        return;
    }
    const VelDevice* device = m_devices.FindByMac(mac);
    if (*m_iconShown || !device)
        return;
    m_notifier.Send({mac + " found", _("Device found"),
                     wxString::Format(_("%s is on the network."), device->DeviceName), {}, {}});
}

void DesktopNotices::VolumeEnded(const VolumeOutcome& outcome)
{
    const wxString& mac = outcome.mac;
    switch (outcome.kind)
    {
    case VolumeOutcome::Kind::Mounted:
        if (outcome.automatic)
            m_notifier.Send({mac + " mounted", _("Volume mounted"),
                             wxString::Format(_("%s of %s is mounted."), outcome.share, outcome.deviceName),
                             _("Open"), OpenAction(outcome)});
        break;
    case VolumeOutcome::Kind::MountFailed:
        m_notifier.Send({mac + " mount failed", _("Volume not mounted"),
                         wxString::Format(_("The volume %s could not be mounted."), outcome.share) + " " +
                             Why(outcome.reason),
                         {}, {}});
        break;
    case VolumeOutcome::Kind::Unavailable:
        // TRANSLATORS: %s are a volume and its device
        m_notifier.Send({mac + " unavailable", _("Volume unavailable"),
                         wxString::Format(_("%s of %s is unavailable: its device cannot be reached."), outcome.share,
                                          outcome.deviceName),
                         {}, {}});
        break;
    case VolumeOutcome::Kind::Available:
        // TRANSLATORS: %s are a volume and its device
        m_notifier.Send({mac + " available", _("Volume available again"),
                         wxString::Format(_("%s of %s is available again."), outcome.share, outcome.deviceName),
                         _("Open"), OpenAction(outcome)});
        break;
    case VolumeOutcome::Kind::Unmounted:
    case VolumeOutcome::Kind::UnmountFailed: break;
    }
}

// The volume may be gone by the time the action comes: the dispatcher opens
// only what is still mounted.
std::function<void()> DesktopNotices::OpenAction(const VolumeOutcome& outcome)
{
    const wxString share = outcome.share;
    const wxString device = outcome.deviceName;
    const wxString mac = outcome.mac;
    return [share, device, mac] { VelEvent::VolumeMounted(share, device, true, mac).Post(); };
}

wxString DesktopNotices::Why(MountFailure reason)
{
    switch (reason)
    {
    case MountFailureUnreachable: return _("The device does not answer.");
    case MountFailureAccountRefused: return _("The device refused the account.");
    case MountFailureShareMissing: return _("The device has no such volume.");
    case MountFailureUnknown: break;
    }
    return _("Please check the name of the volume and try again.");
}
