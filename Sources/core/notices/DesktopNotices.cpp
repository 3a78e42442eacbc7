#include "core/notices/DesktopNotices.h"

#include "core/notices/DesktopNotifier.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"

#include <wx/intl.h>

DesktopNotices::DesktopNotices(DesktopNotifier& notifier, const VelListDevice& devices, ShowMessage showMessage)
    : m_notifier(notifier), m_devices(devices), m_showMessage(std::move(showMessage))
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
                     _("Start Vantrel again from the application menu to open its window."), {}, {}, {}});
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
                     wxString::Format(_("%s is on the network."), device->DeviceName), {}, {}, {}});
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
                             _("Open"), OpenAction(outcome), {}});
        break;
    case VolumeOutcome::Kind::MountFailed:
        m_notifier.Send({mac + " mount failed", _("Volume not mounted"),
                         wxString::Format(_("The volume %s could not be mounted."), outcome.share) + " " +
                             Why(outcome.reason),
                         {}, {}, {}});
        break;
    case VolumeOutcome::Kind::Unavailable:
        // TRANSLATORS: %s are a volume and its device
        m_notifier.Send({mac + " unavailable", _("Volume unavailable"),
                         wxString::Format(_("%s of %s is unavailable: its device cannot be reached."), outcome.share,
                                          outcome.deviceName),
                         {}, {}, {}});
        break;
    case VolumeOutcome::Kind::Available:
        // TRANSLATORS: %s are a volume and its device
        m_notifier.Send({mac + " available", _("Volume available again"),
                         wxString::Format(_("%s of %s is available again."), outcome.share, outcome.deviceName),
                         _("Open"), OpenAction(outcome), {}});
        break;
    case VolumeOutcome::Kind::Unmounted:
    case VolumeOutcome::Kind::UnmountFailed: break;
    }
}

// The answer names the address asked about: the dispatcher takes it only
// for that address, so an answer that comes after the device moved again
// trusts nothing new.
void DesktopNotices::AskAboutAddress(const AddressQuestion& question)
{
    // TRANSLATORS: %s are a device's name, the address its account was used at, and the new address
    const wxString text = wxString::Format(_("%s is announced from %s, not from %s where its account was used. If "
                                             "it is your device, its saved account and automatic mounts go to %s; "
                                             "until then it is listed as a guest."),
                                           question.deviceName, question.newAddress, question.trustedAddress,
                                           question.newAddress);
    const wxString mac = question.mac;
    const wxString ip = question.newAddress;
    ShowMessage showMessage = m_showMessage;
    // TRANSLATORS: %s is a device's MAC address
    const wxString command = wxString::Format(_("To confirm it, run: Vantrel --confirm-address %s"), mac);
    // TRANSLATORS: title of the question whether a device at a new address is the user's
    m_notifier.Send({mac + " address " + ip, _("Is this your device?"), text,
                     // TRANSLATORS: the action of the question whether a device at a new address is the user's
                     _("It Is My Device"), [mac, ip] { VelEvent::AddressAnswered(mac, ip, true).Post(); },
                     [showMessage, text, command] {
                         if (showMessage)
                             showMessage(text + "\n\n" + command);
                     }});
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
