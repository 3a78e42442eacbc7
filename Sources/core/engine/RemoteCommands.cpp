/*
 * Carries out command-line requests against the application's device list. Wake and the address
 * answers reply at once. Every other request becomes a Pending entry, at most MaxPending of them,
 * which Advance moves on each time Run, Recheck or its own deadline allows. A volume command first
 * waits for its device and share list. It then posts a mount or unmount event and, marked
 * jobStarted with a fresh JobWait deadline, waits for Outcome or for the device list to show the
 * volume mounted. An entry is removed as soon as its answer is called.
 */
#include "core/engine/RemoteCommands.h"

#include "core/base/MacAddress.h"
#include "core/command/DeviceQuery.h"
#include "core/model/ShareListCode.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/model/VelListShare.h"
#include "core/model/VelShare.h"
#include "core/volumes/VolumePlace.h"

#include <wx/intl.h>

#include <optional>

namespace
{
using Action = CommandRequest::Action;

bool IsListingUnderWay(const VelDevice& device)
{
    // A status of 0 counts as under way, like ShareListRequested.
    return device.ShareListStatus == ShareListRequested || device.ShareListStatus == 0;
}

wxString Folder(const VelDevice& device, const wxString& share)
{
    return VolumePlace::MountFolder(device.DeviceName, share);
}
} // namespace

RemoteCommands::RemoteCommands(const VelListDevice& devices, Services services, Clock::time_point started)
    : m_devices(devices), m_services(std::move(services)), m_started(started)
{
    // Filled in so m_services.post can always be called.
    if (!m_services.post)
        m_services.post = [](const VelEvent& event) { event.Post(); };
}

void RemoteCommands::Run(const CommandRequest& request, Answer answer, Clock::time_point now)
{
    // These answer at once: they are never queued and do not count against MaxPending.
    if (request.action == Action::Wake)
    {
        answer(Wake(request));
        return;
    }
    if (request.action == Action::ConfirmAddress || request.action == Action::DeclineAddress)
    {
        answer(AnswerAddress(request));
        return;
    }
    if (m_pending.size() >= MaxPending)
    {
        answer(Failure(ExitFailure, _("Too many commands are waiting; try again later.")));
        return;
    }
    // Stored before Advance runs, so Advance can change the kept entry in place; an entry answered
    // at once is removed again.
    m_pending.push_back(Pending{request, std::move(answer), now + ListingWait, false, {}});
    if (Advance(m_pending.back(), now))
        m_pending.pop_back();
}

void RemoteCommands::Recheck(Clock::time_point now)
{
    // Each answered entry is erased; the others keep their order and wait.
    for (auto pending = m_pending.begin(); pending != m_pending.end();)
        pending = Advance(*pending, now) ? m_pending.erase(pending) : std::next(pending);
}

void RemoteCommands::Outcome(const VolumeOutcome& outcome)
{
    for (auto pending = m_pending.begin(); pending != m_pending.end();)
    {
        // Only entries whose job has started are matched, by MAC and by the share's exact name,
        // which StartVolumeJob stored in request.volume.
        const bool concerned = pending->jobStarted && MacAddress::Same(pending->mac, outcome.mac) &&
                               pending->request.volume == outcome.share;
        const bool unmounting = pending->request.action == Action::Unmount;
        // A mount that brought back a volume that was unavailable is told
        // as the volume available again.
        const bool mounted =
            outcome.kind == VolumeOutcome::Kind::Mounted || outcome.kind == VolumeOutcome::Kind::Available;
        std::optional<Reply> reply;
        if (concerned && !unmounting && mounted)
            reply = Reply{ExitSuccess, VolumePlace::MountFolder(outcome.deviceName, outcome.share) + "\n", {}};
        else if (concerned && !unmounting && outcome.kind == VolumeOutcome::Kind::MountFailed)
            reply = MountFailureReply(*pending, outcome.reason);
        else if (concerned && unmounting && outcome.kind == VolumeOutcome::Kind::Unmounted)
            reply = Reply{};
        else if (concerned && unmounting && outcome.kind == VolumeOutcome::Kind::UnmountFailed)
            reply = Failure(ExitMountFailed, wxString::Format(_("The volume %s has not been correctly unmounted."),
                                                              outcome.share));
        // Outcomes that do not fit, such as Unmounted for a mount, leave the entry waiting.
        if (!reply)
        {
            ++pending;
            continue;
        }
        // Answered before erasing, while the entry is still valid.
        pending->answer(*reply);
        pending = m_pending.erase(pending);
    }
}

bool RemoteCommands::Advance(Pending& pending, Clock::time_point now)
{
    const CommandRequest& request = pending.request;
    if (pending.jobStarted)
    {
        // A job the mount worker found done already reports nothing.
        const VelDevice* device = m_devices.FindByMac(pending.mac);
        const VelShare* share = device ? DeviceQuery::FindVolume(*device, request.volume) : nullptr;
        // A volume shown mounted answers a mount or open even with no outcome. An unmount waits
        // only for its outcome or the deadline.
        if (share && request.action != Action::Unmount && share->MountState == ShareMounted)
        {
            pending.answer(Reply{ExitSuccess, Folder(*device, share->ShareName) + "\n", {}});
            return true;
        }
        // The deadline here is JobWait from the job's start.
        if (now < pending.deadline)
            return false;
        pending.answer(Failure(ExitFailure, _("Vantrel got no answer in time.")));
        return true;
    }
    if (request.action == Action::List)
    {
        // A list waits while discovery is young or any listing is out, but never past its
        // ListingWait deadline.
        if ((DiscoveryIsYoung(now) || AnyListingUnderWay()) && now < pending.deadline)
            return false;
        const DeviceQuery query(m_devices);
        pending.answer(Reply{ExitSuccess, request.json ? query.Json() : query.Text(), {}});
        return true;
    }
    VelDevice* device = DeviceQuery(m_devices).Find(request.device);
    if (!device)
    {
        // An unknown device waits out the whole grace, with no deadline check; DiscoveryGrace ends
        // well before ListingWait.
        if (DiscoveryIsYoung(now))
            return false;
        pending.answer(Failure(ExitUnknownDevice, wxString::Format(_("No device named %s is known."), request.device)));
        return true;
    }
    // After the deadline it goes on with whatever shares the device shows.
    if (IsListingUnderWay(*device) && now < pending.deadline)
        return false;
    VelShare* share = DeviceQuery::FindVolume(*device, request.volume);
    if (!share)
    {
        // With no such share, the listing status tells why. A listing still requested at the
        // deadline counts as no answer; any other status means the list came without that volume.
        switch (device->ShareListStatus)
        {
        case ShareListSidFailed:
            pending.answer(Failure(ExitAccountRefused,
                                   wxString::Format(_("%s refused the account."), device->DeviceName)));
            return true;
        case ShareListWeakerLogin:
            pending.answer(Failure(ExitAccountRefused,
                                   wxString::Format(_("%s asked for a weaker login than before: the password was "
                                                      "not sent."),
                                                    device->DeviceName)));
            return true;
        case ShareListChallengeFailed:
        case ShareListRequestFailed:
        case ShareListNoAddress:
        case ShareListRequested:
            pending.answer(Failure(ExitUnreachable, wxString::Format(_("%s does not answer."), device->DeviceName)));
            return true;
        default:
            pending.answer(Failure(ExitUnknownVolume, wxString::Format(_("%s has no volume named %s."),
                                                                       device->DeviceName, request.volume)));
            return true;
        }
    }
    return StartVolumeJob(pending, *device, *share, now);
}

bool RemoteCommands::StartVolumeJob(Pending& pending, VelDevice& device, VelShare& share, Clock::time_point now)
{
    const Action action = pending.request.action;
    const bool mounted = share.MountState == ShareMounted;
    const wxString folder = Folder(device, share.ShareName);
    // Unmounting a volume that is neither mounted nor mounting succeeds at once.
    if (action == Action::Unmount && !mounted && share.MountState != ShareMounting)
    {
        pending.answer(Reply{});
        return true;
    }
    if (action != Action::Unmount && mounted)
    {
        // An open of a mounted volume still posts VolumeMounted, with its flag true, so the volume
        // gets opened.
        if (action == Action::Open)
            m_services.post(VelEvent::VolumeMounted(share.ShareName, device.DeviceName, true, device.MacAddress));
        pending.answer(Reply{ExitSuccess, folder + "\n", {}});
        return true;
    }
    if (action == Action::Unmount)
        m_services.post(VelEvent::UnmountRequest(device.DeviceName, share.ShareName, device.MacAddress));
    else if (share.MountState != ShareMounting)
        m_services.post(VelEvent::MountRequest(share.ShareName, device.DeviceName, action == Action::Open,
                                               device.MacAddress));
    // From here on the entry waits for the job, so false keeps it pending.
    pending.jobStarted = true;
    pending.mac = device.MacAddress;
    pending.request.volume = share.ShareName;
    pending.deadline = now + JobWait;
    return false;
}

RemoteCommands::Reply RemoteCommands::Wake(const CommandRequest& request) const
{
    wxString mac;
    // A known device comes first, then the stored address. A name with no stored address comes
    // back as the name, fails to parse and gives the unknown-device failure.
    if (const VelDevice* device = DeviceQuery(m_devices).Find(request.device))
        mac = device->MacAddress;
    else if (m_services.storedMac)
        mac = m_services.storedMac(request.device);
    const std::optional<MacAddress> address = MacAddress::Parse(mac);
    if (!address)
        return Failure(ExitUnknownDevice, wxString::Format(_("No device named %s is known."), request.device));
    // An empty wake service counts as failing to send.
    if (!m_services.wake || !m_services.wake(address->Text()))
        return Failure(ExitFailure, wxString::Format(_("The wakeup signal could not be sent to %s."), request.device));
    return Reply{ExitSuccess, {}, {}};
}

// Only a device shown unconfirmed waits for an answer, and the answer is
// about the address it is shown at now.
RemoteCommands::Reply RemoteCommands::AnswerAddress(const CommandRequest& request) const
{
    const VelDevice* device = DeviceQuery(m_devices).Find(request.device);
    if (!device)
        return Failure(ExitUnknownDevice, wxString::Format(_("No device named %s is known."), request.device));
    if (!device->Unconfirmed)
        // TRANSLATORS: %s is a device's name
        return Failure(ExitFailure, wxString::Format(_("%s has no address waiting to be confirmed."),
                                                     device->DeviceName));
    // The answer goes with the address the device is shown at now.
    m_services.post(VelEvent::AddressAnswered(device->MacAddress, device->Network.ip,
                                              request.action == Action::ConfirmAddress));
    return Reply{ExitSuccess, {}, {}};
}

bool RemoteCommands::DiscoveryIsYoung(Clock::time_point now) const
{
    // For example, started at 0 s and now 4 s: still young, below 5 s.
    return now - m_started < DiscoveryGrace;
}

bool RemoteCommands::AnyListingUnderWay() const
{
    for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
    {
        // Only ShareListRequested counts here, not the status 0 that IsListingUnderWay also
        // counts.
        if (node->GetData()->ShareListStatus == ShareListRequested)
            return true;
    }
    return false;
}

RemoteCommands::Reply RemoteCommands::Failure(ExitStatus status, const wxString& message)
{
    return Reply{status, {}, message};
}

RemoteCommands::Reply RemoteCommands::MountFailureReply(const Pending& pending, MountFailure reason)
{
    // Messages use the device name as the request gave it.
    const wxString& device = pending.request.device;
    switch (reason)
    {
    case MountFailureUnreachable:
        return Failure(ExitUnreachable, wxString::Format(_("%s does not answer."), device));
    case MountFailureAccountRefused:
        return Failure(ExitAccountRefused, wxString::Format(_("%s refused the account."), device));
    case MountFailureShareMissing:
        return Failure(ExitUnknownVolume,
                       wxString::Format(_("%s has no volume named %s."), device, pending.request.volume));
    // Unknown, and any other reason, falls through to the general mount failure.
    case MountFailureUnknown: break;
    }
    return Failure(ExitMountFailed, wxString::Format(_("The volume %s could not be mounted."), pending.request.volume));
}
