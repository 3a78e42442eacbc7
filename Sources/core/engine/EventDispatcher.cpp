#include "core/engine/EventDispatcher.h"

#include "core/credentials/CredentialStore.h"
#include "core/base/Diagnostics.h"
#include "core/engine/DelayedEvent.h"
#include "core/engine/DispatcherWindows.h"
#include "core/volumes/MountStruct.h"
#include "core/volumes/MountTable.h"
#include "core/settings/DeviceChoices.h"
#include "core/settings/SettingsStore.h"
#include "core/model/ShareListParser.h"
#include "core/volumes/UnmountStruct.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/volumes/VolumeChecks.h"
#include "core/volumes/VolumeJobs.h"
#include "core/volumes/VolumePlace.h"
#include "core/base/AddressProbe.h"
#include "core/model/VolumeAvailability.h"
#include "core/base/AddressText.h"
#include "core/base/SecretText.h"
#include "core/base/WorkerThread.h"
#include "core/model/DeviceModels.h"
#include "core/discovery/VelVossel.h"
#include "core/netsettings/VosselCommand.h"
#include "core/listing/ListingRequest.h"
#include "core/listing/ShareListingJob.h"

#include <wx/intl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{
// The real services where the caller left one out.
EventDispatcher::Services Completed(EventDispatcher::Services services)
{
    if (!services.startListing)
        services.startListing = &ShareListingJob::Start;
    if (!services.sendCommand)
        services.sendCommand = &VosselCommand::Send;
    if (!services.askReceiverToStop)
        services.askReceiverToStop = [] { VelVossel::Instance().RequestStop(true); };
    if (!services.stopReceiver)
        services.stopReceiver = [] {
            VelVossel& receiver = VelVossel::Instance();
            receiver.RequestStop(true);
            receiver.Join();
        };
    if (!services.startReceiver)
        services.startReceiver = [] {
            using namespace std::chrono_literals;
            VelVossel& receiver = VelVossel::Instance();
            // Binding two local sockets takes a moment, not a network wait.
            if (receiver.Start() && !receiver.WaitUntilListening(300ms))
                Diagnostics::Print("vossel", "The Vossel receiver is not listening: the answer may be missed");
        };
    if (!services.forgetLegacyDevice)
        services.forgetLegacyDevice = [](const wxString&) {};
    if (!services.sendLookRequest)
        services.sendLookRequest = [] {};
    if (!services.probeAddress)
        services.probeAddress = [](const wxString& instance, const AnnouncedDevice& announced, const wxString& ip) {
            // The worker gets copies that share no buffer with the records.
            const VelEvent question = VelEvent::AddressProbed(instance, announced, ip, false);
            const std::string address = ip.utf8_string();
            if (!WorkerThread::Start([question, address] {
                    VelEvent answer = question;
                    answer.SetId(AddressProbe::Answers(address) ? 1 : 0);
                    answer.Post();
                }))
            {
                // Unable to ask: the device is taken to answer, and nothing
                // changes.
                VelEvent unasked = question;
                unasked.SetId(1);
                unasked.Post();
            }
        };
    if (!services.now)
        services.now = [] { return RefreshCoalescer::Clock::now(); };
    if (!services.volumeOutcome)
        services.volumeOutcome = [](const VolumeOutcome&) {};
    if (!services.deviceAnnounced)
        services.deviceAnnounced = [](const wxString&) {};
    if (!services.probeDevice)
        services.probeDevice = [](const wxString& mac, const wxString& ip) { VolumeChecks::StartProbe(mac, ip); };
    if (!services.checkVolume)
        services.checkVolume = [](const wxString& device, const wxString& share, const wxString& mac) {
            VolumeChecks::StartPathCheck(device, share, mac);
        };
    return services;
}

wxString VolumeNotMounted(const wxString& volume)
{
    return wxString::Format(_("The volume %s could not be mounted."), volume);
}

wxString VolumeUnavailable(const wxString& volume)
{
    return wxString::Format(_("The volume %s is unavailable: its device cannot be reached."), volume);
}

// The share part of "//IP/SHARE".
wxString ShareOfAddress(const wxString& address)
{
    return address.AfterLast('/');
}
} // namespace

EventDispatcher::EventDispatcher(VelListDevice& devices, CredentialStore& credentials, DispatcherWindows& windows,
                                 Services services)
    : m_devices(devices),
      m_credentials(credentials),
      m_windows(windows),
      m_services(Completed(std::move(services))),
      m_volumes(m_services.places)
{
    if (!m_services.postLater)
        m_services.postLater = [this](const VelEvent& event, int milliseconds) {
            m_delayed[event.Kind] = std::make_unique<DelayedEvent>(event, milliseconds);
        };
}

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::Dispatch(const VelEvent& event)
{
    switch (event.Kind)
    {
    case DeviceResolved: OnDeviceResolved(event); break;
    case LegacyDeviceFound: OnLegacyDeviceFound(event); break;
    case DeviceRemoved: OnDeviceRemoved(event); break;
    case LegacyDeviceLost: OnLegacyDeviceLost(event); break;
    case DeviceForgotten: OnDeviceForgotten(event); break;
    case ShareListReceived: OnShareListReceived(event); break;
    case DeviceSelected: OnDeviceSelected(event); break;
    case CredentialsChanged: OnCredentialsChanged(event); break;
    case ShareListRefresh: OnShareListRefresh(event); break;
    case ShowWakeOnLan: m_windows.ShowWakeOnLan(); break;
    case ShowConfiguration: OnShowConfiguration(); break;
    case ShowPreferences: OnShowPreferences(); break;
    case VosselStatus: m_windows.ShowVosselStatus(event.GetId()); break;
    case QuitRequest: OnQuitRequest(); break;
    case ApplyNetworkSettings: OnApplyNetworkSettings(event); break;
    case VosselFailed:
    case VosselApplied: OnVosselAnswer(event); break;
    case ConfigurationTimedOut: OnConfigurationTimedOut(event); break;
    case MountRequest: OnMountRequest(event); break;
    case VolumeMounted: OnVolumeMounted(event); break;
    case UnmountRequest: OnUnmountRequest(event); break;
    case UnmountDone: OnUnmountDone(event); break;
    case FtpOpenRequest: OnFtpOpenRequest(event); break;
    case MountPointFailed: OnMountPointFailed(event); break;
    case MountFailed: OnMountFailed(event); break;
    case UnmountFailed: OnUnmountFailed(event); break;
    case ProtocolChosen: OnProtocolChosen(event); break;
    case AutoMountChosen: OnAutoMountChosen(event); break;
    case MountsChanged: OnMountsChanged(); break;
    case SystemResumed: OnSystemResumed(); break;
    case NetworkChanged: OnNetworkChanged(event); break;
    case RefreshDue: OnRefreshDue(); break;
    case AddressProbed: OnAddressProbed(event); break;
    case WakeUpSent: OnWakeUpSent(event); break;
    case WakeUpTimedOut: OnWakeUpTimedOut(event); break;
    case VolumeChecked: OnVolumeChecked(event); break;
    case DeviceProbed: OnDeviceProbed(event); break;
    case ::ProbeVolumes: ProbeVolumes(); break;
    default: break;
    }
}

void EventDispatcher::RequestShareList(VelDevice& device, Listing listing)
{
    const wxScopedCharBuffer model = device.Model.utf8_str();
    if (!DeviceModels::CanListShares(model))
    {
        device.ShareListStatus = ShareListUnavailable;
        m_windows.RefreshCurrentDevice();
        return;
    }
    if (listing == Listing::Refresh && device.ShareListStatus == ShareListParsed)
        m_refreshedLists.insert(device.MacAddress);
    else
        m_refreshedLists.erase(device.MacAddress);
    if (listing == Listing::Shown)
    {
        device.ShareListStatus = ShareListRequested;
        m_windows.RefreshCurrentDevice();
    }
    m_refresh.Listed(device.MacAddress, m_services.now());
    const int variant = DeviceModels::ListingVariant(model);
    WithPassword(device, [this, variant](VelDevice& ready) {
        m_services.startListing(
            ListingRequest{ready.MacAddress, ready.Network.ip, ready.UserName, ready.Password, variant});
    });
}

// The credential store may take a while (a locked keyring): the work that
// needs the account's password goes on once it is known, or once the store
// gave up on it, and only if the record is still there with that account.
void EventDispatcher::WithPassword(VelDevice& device, std::function<void(VelDevice&)> next)
{
    const bool needsPassword = !device.UserName.empty() && device.UserName != GuestAccount && device.Password.empty();
    if (!needsPassword)
    {
        next(device);
        return;
    }
    const wxString mac = device.MacAddress;
    const wxString user = device.UserName;
    std::weak_ptr<bool> alive = m_alive;
    m_credentials.WhenLookedUp(mac, user, [this, alive, mac, user, next](bool found, const wxString& password) {
        VelDevice* waiting = alive.expired() ? nullptr : m_devices.FindByMac(mac);
        if (!waiting || waiting->UserName != user)
            return;
        if (found && waiting->Password.empty())
            waiting->Password = password;
        next(*waiting);
    });
}

// The record was read and checked where the announcement came in.
void EventDispatcher::OnDeviceResolved(const VelEvent& event)
{
    m_windows.ClearNoDeviceYet();
    const AnnouncedDevice& record = event.Record;
    const wxString& mac = record.mac;
    WakeUpAnswered(mac);
    if (VelDevice* known = m_devices.FindByMac(mac))
    {
        KnownDeviceAnnounced(*known, event.Name, record);
        return;
    }
    if (!HasRoomForDevice())
        return;

    auto device = std::make_unique<VelDevice>();
    device->Network = record.network;
    device->ModelCode = DeviceModels::ModelCode(record.model, device->ModelCode);
    device->MacAddress = mac;
    device->Version = record.version;
    device->Model = record.model;
    device->DeviceName = event.Name;
    device->ModelFamily = DeviceModels::ModelClass(record.model, device->ModelFamily);

    SettingsStore settings;
    DeviceChoices(settings, m_credentials).LoadAnnouncedDevice(*device);

    VelDevice& added = *device;
    m_devices.Append(device.release());
    ListWhenAllowed(added, Listing::Shown);
    AnnounceNewDevice(mac, settings);
}

void EventDispatcher::OnLegacyDeviceFound(const VelEvent& event)
{
    if (!m_windows.IsVosselEnabled())
        return;
    m_windows.ClearNoDeviceYet();
    const AnnouncedDevice& record = event.Record;
    WakeUpAnswered(record.mac);
    if (VelDevice* known = m_devices.FindByMac(record.mac))
    {
        KnownDeviceAnnounced(*known, event.Detail, record);
        return;
    }
    if (!HasRoomForDevice())
        return;

    auto device = std::make_unique<VelDevice>();
    device->Network = record.network;
    device->MacAddress = record.mac;
    device->DeviceName = event.Detail;
    device->ModelCode = DeviceModels::ModelCode(DeviceModels::LegacyModel, device->ModelCode);
    device->Version = "n/a";
    device->Model = DeviceModels::LegacyModel;

    SettingsStore settings;
    DeviceChoices(settings, m_credentials).LoadAccount(*device, false);
    m_devices.Append(device.release());
    AnnounceNewDevice(record.mac, settings);
}

// A device is its MAC address: a later announcement of it (renamed, or
// from the other kind of discovery) changes nothing, unless it names
// another address where the device may have moved, or the device's volumes
// went unavailable and it is back.
void EventDispatcher::KnownDeviceAnnounced(VelDevice& device, const wxString& instance,
                                           const AnnouncedDevice& announced)
{
    ConsiderMove(device, instance, announced);
    if (VolumeAvailability::HasUnavailable(device))
        DeviceBack(device);
}

bool EventDispatcher::HasRoomForDevice() const
{
    if (m_devices.GetCount() < MaxDevices)
        return true;
    Diagnostics::Print("device bound", "Announcement of a new device ignored: " + std::to_string(MaxDevices) +
                                           " devices are known already");
    return false;
}

void EventDispatcher::AnnounceNewDevice(const wxString& mac, SettingsStore& settings)
{
    if (settings.Config().ReadBool(SettingsEntry::ActivateBuble, false))
    {
        m_windows.NotifyTray();
        m_services.deviceAnnounced(mac);
    }
    m_windows.NotifyConfiguration(mac, DeviceAdded);
}

void EventDispatcher::OnLegacyDeviceLost(const VelEvent& event)
{
    if (m_devices.HasMac(event.Text))
        m_windows.NotifyConfiguration(event.Text, DeviceGone);
}

// DNS-SD names the device its withdrawn announcement named, by its MAC
// address: only that device goes, whatever else carries the same instance
// name. A device with mounted volumes stays, for them to show as unavailable
// and to be mounted again when it is back.
void EventDispatcher::OnDeviceRemoved(const VelEvent& event)
{
    VelDevice* device = m_devices.FindByMac(event.Text);
    if (!device)
        return;
    if (VolumeAvailability::HasMounted(*device))
        DeviceLost(*device);
    else
        m_windows.NotifyConfiguration(event.Text, DeviceGone);
}

void EventDispatcher::DeviceLost(VelDevice& device)
{
    const std::vector<wxString> lost = VolumeAvailability::DeviceLost(device);
    if (lost.empty())
        return;
    m_windows.RefreshVolumeList();
    for (const wxString& share : lost)
        Report(VolumeOutcome::Kind::Unavailable, device.MacAddress, share);
}

// Mounted again, each at its folder: the user did not unmount them. Their
// mounts end told as the volumes being available again.
void EventDispatcher::DeviceBack(VelDevice& device)
{
    for (const wxString& share : VolumeAvailability::ToMountAgain(device))
    {
        m_mountsAgain.emplace(device.MacAddress, share);
        StartMount(device, share, false, true);
    }
    RequestShareList(device, Listing::Refresh);
}

void EventDispatcher::ProbeVolumes()
{
    for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
    {
        const VelDevice& device = *node->GetData();
        if (!VolumeAvailability::HasMounted(device))
            continue;
        m_services.probeDevice(device.MacAddress, device.Network.ip);
        CheckVolumes(device);
    }
}

void EventDispatcher::CheckVolumes(const VelDevice& device)
{
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
    {
        const VelShare& share = *node->GetData();
        if (share.MountState == ShareMounted || share.MountState == ShareUnavailable)
            m_services.checkVolume(device.DeviceName, share.ShareName, device.MacAddress);
    }
}

// A call on the volume's path timed out: the volume cannot be used now,
// whatever its device's port says. The device is probed once, as the volume
// goes unavailable: a volume that stays so asks nothing more, so that checks
// and probes never follow each other for as long as a server is stalled.
void EventDispatcher::OnVolumeChecked(const VelEvent& event)
{
    VelDevice* device = m_devices.FindByMac(event.Name);
    VelShare* share = device ? device->Shares->FindByName(event.Text) : nullptr;
    if (!share)
        return;
    if (event.GetId() != 0)
    {
        if (VolumeAvailability::PathAnswered(*share))
            VolumeAnswers(*device, *share);
        return;
    }
    if (!VolumeAvailability::PathLost(*share))
        return;
    m_windows.RefreshVolumeList();
    Report(VolumeOutcome::Kind::Unavailable, device->MacAddress, share->ShareName);
    m_services.probeDevice(device->MacAddress, device->Network.ip);
}

// A closed port: the device is gone. An open one says only that the host
// answers (a stalled server's port still takes connections): the volumes
// shown unavailable are checked again by their paths.
void EventDispatcher::OnDeviceProbed(const VelEvent& event)
{
    VelDevice* device = m_devices.FindByMac(event.Text);
    // An answer about an address the device no longer has says nothing.
    if (!device || device->Network.ip != event.Detail)
        return;
    if (event.GetId() == 0)
        DeviceLost(*device);
    else if (VolumeAvailability::HasUnavailable(*device))
        CheckVolumes(*device);
}

void EventDispatcher::VolumeAnswers(const VelDevice& device, const VelShare& share)
{
    m_windows.RefreshVolumeList();
    Report(VolumeOutcome::Kind::Available, device.MacAddress, share.ShareName);
}

bool EventDispatcher::RefusedAsUnavailable(const VelDevice& device, const VelShare& share)
{
    if (share.MountState != ShareUnavailable)
        return false;
    m_windows.ShowMessage(VolumeUnavailable(share.ShareName));
    m_services.checkVolume(device.DeviceName, share.ShareName, device.MacAddress);
    return true;
}

// A legacy device leaves LOOK discovery's memory with its record: the row
// went away "until the device announces itself again", and for such a device
// that is its next LOOK answer.
void EventDispatcher::OnDeviceForgotten(const VelEvent& event)
{
    m_devices.RemoveByMac(event.Text);
    m_services.forgetLegacyDevice(event.Text);
}

void EventDispatcher::OnShareListReceived(const VelEvent& event)
{
    const bool refreshed = m_refreshedLists.erase(event.Text) > 0;
    VelDevice* device = m_devices.FindByMac(event.Text);
    if (!device)
        return;
    // A refresh the program made (after a resume, a network change, a move)
    // that found no answer leaves the list the device had: its network may
    // be coming back still, and whether the device is gone is told by its
    // announcement and by the probes of its volumes.
    const bool unanswered = event.GetId() == ShareListRequestFailed || event.GetId() == ShareListChallengeFailed;
    if (refreshed && unanswered && device->ShareListStatus == ShareListParsed)
        return;
    // The same shares as before: nothing moves on the screen, only the
    // mount states are read again.
    if (event.GetId() == ShareListParsed && device->ShareListStatus == ShareListParsed &&
        SameShares(*device->Shares, event.Shares))
    {
        if (ReadMountStates(*device))
            m_windows.RefreshVolumeList();
        return;
    }
    device->ShareListStatus = event.GetId();
    if (event.GetId() == ShareListParsed)
    {
        FillShares(*device, event.Text, event.Shares);
        if (device->Shares->IsEmpty())
            device->ShareListStatus = ShareListEmpty;
    }
    m_windows.RefreshCurrentDevice();
}

void EventDispatcher::FillShares(VelDevice& device, const wxString& mac, const std::vector<ListedShare>& listed)
{
    std::vector<std::unique_ptr<VelShare>> parsed;
    for (const ListedShare& share : listed)
        parsed.push_back(ShareListParser::ToRecord(share));
    VelListShare& shares = *device.Shares;
    const VolumeAvailability::States known = VolumeAvailability::Transient(shares);
    // The rows of the old list go first: the list refreshes them as each
    // new share comes, and none may read a record cleared under it.
    if (&device == SelectedDevice() && m_windows.VolumeListHasRows())
        m_windows.ClearVolumeRows();
    shares.Clear();

    SettingsStore settings;
    DeviceChoices choices(settings, m_credentials);
    // Read once for the whole list, which may hold a thousand shares.
    const MountTable mountTable = m_volumes.ReadMountTable();
    for (std::unique_ptr<VelShare>& share : parsed)
    {
        if (share->Status != "enabled")
            continue;
        // The choices live under the device's MAC address, which is `mac`:
        // the record was found by it.
        choices.LoadVolume(mac, *share);
        VelShare& added = *share;
        shares.Append(share.release());
        m_windows.RefreshVolumeList();

        const bool mounted = VolumeJobs::IsMounted(mountTable, device.Network.ip, device.DeviceName, added.ShareName);
        added.MountState = mounted ? ShareMounted : ShareNotMounted;
        VolumeAvailability::CarryOver(known, added);
        // Once the share is in the list with its state, so that the mount
        // shows as under way. An unavailable volume is mounted again when
        // its device is back.
        if (added.AutoMount && !mounted && added.MountState != ShareUnavailable)
        {
            m_automaticMounts.emplace(mac, added.ShareName);
            StartMount(device, added.ShareName, false);
        }
    }
}

void EventDispatcher::OnDeviceSelected(const VelEvent& event)
{
    VelDevice* selected = SelectedDevice();
    if (!selected)
        return;
    if (m_windows.VolumeListHasRows())
        m_windows.ClearVolumeRows();
    selected->Shares->Clear();

    VelDevice* device = m_devices.FindByMac(event.Text);
    if (!device)
        return;
    m_windows.RefreshVolumeList();
    m_windows.DisableListingButtons();
    RequestShareList(*device, Listing::Shown);
}

// The account is the one of the device the login dialog was opened for,
// whichever device is current now; a device that went away meanwhile gets
// nothing stored. Its volumes are listed again with the new account.
void EventDispatcher::OnCredentialsChanged(const VelEvent& event)
{
    VelDevice* device = m_devices.FindByMac(event.Text);
    if (!device)
        return;
    {
        SettingsStore settings;
        DeviceChoices(settings, m_credentials).SaveAccount(*device, event.Account);
    }
    if (device == SelectedDevice())
    {
        OnDeviceSelected(event);
        return;
    }
    device->Shares->Clear();
    RequestShareList(*device, Listing::Shown);
}

// Choices for a volume of a device that went away are not stored.
void EventDispatcher::OnProtocolChosen(const VelEvent& event)
{
    VelDevice* device = m_devices.FindByMac(event.Text);
    if (!device)
        return;
    bool saved = false;
    {
        SettingsStore settings;
        saved = DeviceChoices(settings, m_credentials).SaveProtocol(*device, event.Detail, event.Name);
    }
    if (saved)
        m_windows.RefreshVolumeList();
}

void EventDispatcher::OnAutoMountChosen(const VelEvent& event)
{
    VelDevice* device = m_devices.FindByMac(event.Text);
    if (!device)
        return;
    SettingsStore settings;
    DeviceChoices(settings, m_credentials).SaveAutoMount(*device, event.Detail, event.GetId() != 0);
}

// Looked up by the MAC address the event names: two devices may share a name.
void EventDispatcher::OnShareListRefresh(const VelEvent& event)
{
    if (VelDevice* device = m_devices.FindByMac(event.Text))
        RequestShareList(*device, Listing::Quiet);
}

void EventDispatcher::OnShowConfiguration()
{
    m_windows.ShowConfiguration();
    if (m_windows.LastReturnCode(DispatcherWindows::Dialog::Login) == DispatcherWindows::LoginSuspended)
        m_windows.RunModal(DispatcherWindows::Dialog::Login);
}

void EventDispatcher::OnShowPreferences()
{
    using Dialog = DispatcherWindows::Dialog;
    // A dialog suspended already stays as it is shown: its run ended then.
    if (m_windows.IsRunningModal(Dialog::Login))
    {
        m_windows.EndModal(Dialog::Login, DispatcherWindows::LoginSuspended);
        m_windows.ShowModeless(Dialog::Login);
    }
    m_windows.ShowPreferences();
}

void EventDispatcher::OnQuitRequest()
{
    using Dialog = DispatcherWindows::Dialog;
    m_services.askReceiverToStop();
    // Every dialog, the unsaved-changes question included, ends with the
    // quit code: ending the main loop from inside a modal run does not end
    // it, so each dialog hands the quit on once its run has returned.
    for (Dialog dialog : {Dialog::Login, Dialog::AdminPassword, Dialog::WakeOnLanResult, Dialog::UnsavedChanges})
    {
        if (m_windows.DialogExists(dialog) && m_windows.IsRunningModal(dialog))
            m_windows.EndModal(dialog, QuitReturnCode);
    }
    m_windows.ExitMainLoop();
}

// The device and the settings were fixed when Apply was pressed: the
// command goes to that device, and not at all once its record is gone. The
// receiver listens before the command goes out.
void EventDispatcher::OnApplyNetworkSettings(const VelEvent& event)
{
    const bool dialogExists = m_windows.DialogExists(DispatcherWindows::Dialog::AdminPassword);
    if (dialogExists)
        m_windows.StartAdminProgress();
    m_awaited.reset();
    const VelDevice* device = m_devices.FindByMac(event.Text);
    if (device)
    {
        m_services.startReceiver();
        ConfigurationCommand command;
        command.mac = event.Text;
        // The administration password came with the request, typed for this
        // command only; the record's password is the account's, for listing
        // and mounting.
        command.password = event.AdminPassword;
        command.network = event.Record.network;
        const bool sent = m_services.sendCommand(command);
        SecretText::Wipe(command.password);
        if (sent)
        {
            m_awaited = AwaitedAnswer{++m_commandsSent, event.Text, event.Name, device->Network.ip,
                                      event.Record.network.ip};
            m_services.postLater(VelEvent::ConfigurationTimedOut(event.Text, m_awaited->command), AnswerTimeoutMs);
            return;
        }
    }
    // No answer will come for a command that did not go out: say so now
    // rather than leave the dialog waiting, and stop a listener started
    // only to hear that answer.
    if (dialogExists)
        m_windows.ShowAdminFailed(event.Name);
    StopVosselUnlessEnabled();
}

// Anyone on the network hears the broadcast command and can answer it: only
// the first answer counts, only while the command waits, only for its
// device (its MAC address however written) and only from the device's
// address or the one being applied. The outcome holds after a Cancel too:
// an applied device goes, to come back at its new address.
void EventDispatcher::OnVosselAnswer(const VelEvent& event)
{
    if (!IsAwaitedAnswer(event))
    {
        Diagnostics::Print("answer", "Configuration answer that no command waits on ignored");
        return;
    }
    const AwaitedAnswer answered = *m_awaited;
    m_awaited.reset();
    m_delayed.erase(ConfigurationTimedOut);
    if (event.Kind == VosselApplied)
    {
        m_windows.ShowAdminApplied();
        m_windows.NotifyConfiguration(answered.mac, DeviceGone);
    }
    else
    {
        m_windows.ShowAdminFailed(answered.deviceName);
    }
    StopVosselUnlessEnabled();
}

bool EventDispatcher::IsAwaitedAnswer(const VelEvent& event) const
{
    return m_awaited && AddressText::SameMac(event.Text, m_awaited->mac) &&
           (event.Detail == m_awaited->knownAddress || event.Detail == m_awaited->appliedAddress);
}

void EventDispatcher::OnConfigurationTimedOut(const VelEvent& event)
{
    if (!m_awaited || m_awaited->command != event.GetId())
        return;
    const wxString deviceName = m_awaited->deviceName;
    m_awaited.reset();
    m_windows.ShowAdminFailed(deviceName);
    StopVosselUnlessEnabled();
}

// The listener ran only to hear the answer to a configuration command.
void EventDispatcher::StopVosselUnlessEnabled()
{
    if (m_windows.IsVosselEnabled())
        return;
    m_services.stopReceiver();
}

// The device a volume event is for: the one with the MAC address it carries,
// never one found by name (two devices may share a name).
VelDevice* EventDispatcher::VolumeDevice(const VelEvent& event) const
{
    return m_devices.FindByMac(event.Name);
}

void EventDispatcher::OnMountRequest(const VelEvent& event)
{
    VelDevice* device = VolumeDevice(event);
    const VelShare* share = device ? device->Shares->FindByName(event.Text) : nullptr;
    if (share && !RefusedAsUnavailable(*device, *share))
        StartMount(*device, event.Text, event.GetId() != 0);
}

void EventDispatcher::StartMount(VelDevice& device, const wxString& share, bool openAfter, bool again)
{
    const wxString folder = VolumePlace::MountFolder(device.DeviceName, share);
    if (FolderHeldByAnotherDevice(device, folder))
    {
        Report(VolumeOutcome::Kind::MountFailed, device.MacAddress, share);
        // TRANSLATORS: after "The volume %s could not be mounted."; %s is
        // the volume's folder
        m_windows.ShowMessage(VolumeNotMounted(share) + " " +
                              wxString::Format(_("Its folder %s is in use by a volume of another device of the same "
                                                 "name."),
                                               folder));
        return;
    }
    WithPassword(device, [this, share, openAfter, again](VelDevice& ready) {
        MountStruct request;
        request.Device = ready.DeviceName;
        request.Ip = ready.Network.ip;
        request.Mac = ready.MacAddress;
        request.Share = share;
        request.User = ready.UserName;
        request.Password = ready.Password;
        request.OpenAfter = openAfter;
        switch (m_volumes.StartMount(request, again))
        {
        case VolumeJobs::Start::Started: MarkMounting(ready, share); break;
        case VolumeJobs::Start::Refused:
            Report(VolumeOutcome::Kind::MountFailed, ready.MacAddress, share);
            m_windows.ShowMessage(VolumeNotMounted(share));
            break;
        case VolumeJobs::Start::AlreadyMounted:
            // A kernel mount outlives its server's absence, and reconnects.
            if (VelShare* kept = again ? ready.Shares->FindByName(share) : nullptr)
            {
                if (VolumeAvailability::PathAnswered(*kept))
                    VolumeAnswers(ready, *kept);
            }
            break;
        }
    });
}

// Two devices of one name have the same folders for volumes of one name
// (~/kelvo_mount/<name>/<volume>): a folder that one device's volume holds
// (mounted, being mounted, or unavailable and to be mounted again) is not
// given to the other's, whose files the first volume's folder would show.
bool EventDispatcher::FolderHeldByAnotherDevice(const VelDevice& device, const wxString& folder) const
{
    for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
    {
        const VelDevice& other = *node->GetData();
        if (other.MacAddress == device.MacAddress)
            continue;
        for (auto shares = other.Shares->GetFirst(); shares; shares = shares->GetNext())
        {
            const VelShare& held = *shares->GetData();
            const bool holds = held.MountState == ShareMounted || held.MountState == ShareMounting ||
                               held.MountState == ShareUnavailable;
            if (holds && VolumePlace::MountFolder(other.DeviceName, held.ShareName) == folder)
                return true;
        }
    }
    return false;
}

// Shown until the job reports how it went (VolumeMounted, MountFailed or
// MountPointFailed).
void EventDispatcher::MarkMounting(VelDevice& device, const wxString& shareName)
{
    VelShare* share = device.Shares->FindByName(shareName);
    if (!share)
        return;
    share->MountState = ShareMounting;
    m_windows.RefreshVolumeList();
}

void EventDispatcher::OnVolumeMounted(const VelEvent& event)
{
    const VelDevice* device = VolumeDevice(event);
    VelShare* share = device ? device->Shares->FindByName(event.Text) : nullptr;
    if (!share || RefusedAsUnavailable(*device, *share))
        return;
    if (!m_volumes.IsMounted(device->Network.ip, device->DeviceName, share->ShareName))
    {
        // The job ended but the volume is not in the mount table.
        if (share->MountState == ShareMounting)
        {
            MarkUnmounted(device->MacAddress, share->ShareName, ShareMountFailed);
            Report(VolumeOutcome::Kind::MountFailed, device->MacAddress, share->ShareName);
        }
        return;
    }
    share->MountState = ShareMounted;
    m_windows.RefreshVolumeList();
    Report(VolumeOutcome::Kind::Mounted, device->MacAddress, share->ShareName);
    if (event.GetId() == OpenAfterMount &&
        !m_volumes.OpenMountedFolder(device->Network.ip, device->DeviceName, share->ShareName, device->MacAddress))
        m_windows.ShowMessage(VolumeNotMounted(share->ShareName));
}

void EventDispatcher::OnUnmountRequest(const VelEvent& event)
{
    UnmountStruct request;
    request.Device = event.Text;
    request.Share = event.Detail;
    request.Mac = event.Name;
    VelDevice* device = VolumeDevice(event);
    // The user unmounted it: an unavailable volume is not mounted again
    // when its device is back, however its unmount ends, and a mount again
    // under way no longer brings it back.
    if (device)
    {
        request.Ip = device->Network.ip;
        m_mountsAgain.erase({device->MacAddress, event.Detail});
    }
    VelShare* share = device ? device->Shares->FindByName(event.Detail) : nullptr;
    if (share && share->MountState == ShareUnavailable)
    {
        share->MountState = ShareNotMounted;
        m_windows.RefreshVolumeList();
    }
    if (!m_volumes.StartUnmount(request))
        std::fputs("Impossible de créer le thread 1\n", stderr);
}

void EventDispatcher::OnUnmountDone(const VelEvent& event)
{
    MarkUnmounted(event.Name, event.Text, ShareNotMounted);
    Report(VolumeOutcome::Kind::Unmounted, event.Name, event.Text);
}

void EventDispatcher::OnFtpOpenRequest(const VelEvent& event)
{
    const VelDevice* device = VolumeDevice(event);
    if (!device || !device->Shares->FindByName(event.Text))
        return;
    MountStruct request;
    request.Device = device->DeviceName;
    request.Ip = device->Network.ip;
    request.Mac = device->MacAddress;
    request.Share = event.Text;
    if (!m_volumes.StartOpenVolume(request))
        m_windows.ShowMessage(VolumeNotMounted(event.Text));
}

void EventDispatcher::OnMountPointFailed(const VelEvent& event)
{
    MarkUnmounted(event.Name, ShareOfAddress(event.Text), ShareMountFailed);
    Report(VolumeOutcome::Kind::MountFailed, event.Name, ShareOfAddress(event.Text));
    m_windows.ShowMessage(VolumeNotMounted(event.Text) + " " +
                          wxString::Format(_("The mount point at %s could not be created: please check the permissions."),
                                           event.Detail));
}

void EventDispatcher::OnMountFailed(const VelEvent& event)
{
    MarkUnmounted(event.Name, ShareOfAddress(event.Text), ShareMountFailed);
    Report(VolumeOutcome::Kind::MountFailed, event.Name, ShareOfAddress(event.Text),
           static_cast<MountFailure>(event.GetId()));
    m_windows.ShowMessage(VolumeNotMounted(event.Text) + " " + _("Please check the name of the volume and try again."));
}

void EventDispatcher::OnUnmountFailed(const VelEvent& event)
{
    Report(VolumeOutcome::Kind::UnmountFailed, event.Name, event.Text);
    m_windows.ShowMessage(wxString::Format(_("The volume %s has not been correctly unmounted."), event.Text));
}

void EventDispatcher::Report(VolumeOutcome::Kind kind, const wxString& mac, const wxString& shareName,
                             MountFailure reason)
{
    const VelDevice* device = m_devices.FindByMac(mac);
    if (!device)
        return;
    VolumeOutcome outcome;
    outcome.kind = kind;
    outcome.mac = device->MacAddress;
    outcome.deviceName = device->DeviceName;
    outcome.share = shareName;
    outcome.reason = reason;
    const bool mountEnded = kind == VolumeOutcome::Kind::Mounted || kind == VolumeOutcome::Kind::MountFailed;
    outcome.automatic = mountEnded && m_automaticMounts.erase({outcome.mac, shareName}) > 0;
    const bool settled = mountEnded || kind == VolumeOutcome::Kind::Available;
    if (settled && m_mountsAgain.erase({outcome.mac, shareName}) > 0 && kind == VolumeOutcome::Kind::Mounted)
        outcome.kind = VolumeOutcome::Kind::Available;
    m_services.volumeOutcome(outcome);
}

// A mount came or went outside the program (the file manager, a server
// gone): every settled share takes the state the mounts give it now.
void EventDispatcher::OnMountsChanged()
{
    bool changed = false;
    for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
        changed = ReadMountStates(*node->GetData()) || changed;
    if (!changed)
        return;
    m_windows.RefreshVolumeList();
}

bool EventDispatcher::ReadMountStates(const VelDevice& device)
{
    bool changed = false;
    for (auto shareNode = device.Shares->GetFirst(); shareNode; shareNode = shareNode->GetNext())
    {
        VelShare& share = *shareNode->GetData();
        // An unavailable volume stays so, whatever became of the session's
        // mount: it is mounted again when its device is back.
        if (share.MountState == ShareMounting || share.MountState == ShareUnavailable)
            continue;
        const bool mounted = m_volumes.IsMounted(device.Network.ip, device.DeviceName, share.ShareName);
        if (mounted == (share.MountState == ShareMounted))
            continue;
        share.MountState = mounted ? ShareMounted : ShareNotMounted;
        changed = true;
    }
    return changed;
}

// The workers name the device their volume belongs to by its MAC address;
// a share of a device that went away meanwhile is nobody's.
void EventDispatcher::MarkUnmounted(const wxString& mac, const wxString& shareName, ShareMountState state)
{
    const VelDevice* device = m_devices.FindByMac(mac);
    VelShare* share = device ? device->Shares->FindByName(shareName) : nullptr;
    if (!share)
        return;
    share->MountState = state;
    m_windows.RefreshVolumeList();
}

VelDevice* EventDispatcher::SelectedDevice() const
{
    const wxString mac = m_windows.SelectedDeviceMac();
    return mac.empty() ? nullptr : m_devices.FindByMac(mac);
}

bool EventDispatcher::SameShares(const VelListShare& held, const std::vector<ListedShare>& listed)
{
    size_t index = 0;
    auto node = held.GetFirst();
    for (const ListedShare& share : listed)
    {
        const std::unique_ptr<VelShare> record = ShareListParser::ToRecord(share);
        // Only enabled shares are held (FillShares).
        if (record->Status != "enabled")
            continue;
        if (!node)
            return false;
        const VelShare& kept = *node->GetData();
        if (kept.ShareName != record->ShareName || kept.External != record->External || kept.Http != record->Http ||
            kept.Netatalk != record->Netatalk || kept.Proftpd != record->Proftpd || kept.Samba != record->Samba)
            return false;
        node = node->GetNext();
        ++index;
    }
    return !node && index == held.GetCount();
}

void EventDispatcher::ListWhenAllowed(VelDevice& device, Listing listing)
{
    const RefreshCoalescer::Clock::time_point now = m_services.now();
    if (m_refresh.MayList(device.MacAddress, now))
    {
        RequestShareList(device, listing);
        return;
    }
    if (listing == Listing::Shown)
    {
        device.ShareListStatus = ShareListRequested;
        m_windows.RefreshCurrentDevice();
    }
    ArmRefresh(m_refresh.PutOff(device.MacAddress, now));
}

void EventDispatcher::ArmRefresh(std::optional<RefreshCoalescer::Duration> delay)
{
    if (delay)
        m_services.postLater(VelEvent::RefreshDue(), static_cast<int>(delay->count()));
}

// Whatever changed while the system slept is looked at again.
void EventDispatcher::OnSystemResumed()
{
    ArmRefresh(m_refresh.Hint(m_services.now()));
}

// Without a network the refresh waits: a listing now would only fail, and
// a share list that failed would hide the volumes until the next one.
void EventDispatcher::OnNetworkChanged(const VelEvent& event)
{
    const bool available = event.GetId() != 0;
    m_refresh.SetNetworkAvailable(available);
    if (available)
        ArmRefresh(m_refresh.Hint(m_services.now()));
    else
        ProbeVolumes(); // mounted volumes whose device is out of reach show so
}

// The LOOK request (legacy devices answer only when asked), every device's
// shares quietly, the mount states, and whether mounted volumes answer.
void EventDispatcher::OnRefreshDue()
{
    std::optional<RefreshCoalescer::Duration> rearm;
    const RefreshCoalescer::Batch batch = m_refresh.Take(m_services.now(), rearm);
    if (batch.everything)
    {
        if (m_windows.IsVosselEnabled())
            m_services.sendLookRequest();
        for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
            ListWhenAllowed(*node->GetData(), Listing::Refresh);
        OnMountsChanged();
        ProbeVolumes();
    }
    for (const wxString& mac : batch.devices)
    {
        if (VelDevice* device = m_devices.FindByMac(mac))
            ListWhenAllowed(*device, Listing::Refresh);
    }
    ArmRefresh(rearm);
}

// The device's MAC address announced from another address: the device
// moved when its address no longer answers; while it answers, the other
// announcement is another port of the device or another host claiming to
// be it, and changes nothing (a forged announcement must not take the
// device's account to its own address). The probe runs away from this
// thread; one per device at a time.
void EventDispatcher::ConsiderMove(const VelDevice& device, const wxString& instance, const AnnouncedDevice& announced)
{
    if (announced.network.ip == device.Network.ip || m_probing.count(device.MacAddress))
        return;
    m_probing.insert(device.MacAddress);
    m_services.probeAddress(instance, announced, device.Network.ip);
}

void EventDispatcher::OnAddressProbed(const VelEvent& event)
{
    m_probing.erase(event.Text);
    VelDevice* device = m_devices.FindByMac(event.Text);
    // The record went, or moved meanwhile: the probe says nothing of it.
    if (!device || device->Network.ip != event.Detail)
        return;
    if (event.GetId() != 0)
        ReportRival(event.Text, event.Record.network.ip, event.Detail);
    else
        MoveDevice(*device, event.Record);
}

void EventDispatcher::ReportRival(const wxString& mac, const wxString& ip, const wxString& kept)
{
    // Bounded: anyone may announce any number of addresses.
    constexpr size_t MaxReported = 64;
    if (m_reportedRivals.size() >= MaxReported || !m_reportedRivals.insert({mac, ip}).second)
        return;
    std::fprintf(stderr, "Device %s announced from %s while it answers at %s: that announcement is ignored\n",
                 static_cast<const char*>(mac.utf8_str()), static_cast<const char*>(ip.utf8_str()),
                 static_cast<const char*>(kept.utf8_str()));
}

// The record keeps its name, model, account and volumes; the address and
// the settings that came with it are the new announcement's. Its shares
// are listed again there, and the mount states read for the new address.
void EventDispatcher::MoveDevice(VelDevice& device, const AnnouncedDevice& announced)
{
    const NetworkSettings before = device.Network;
    device.Network = announced.network;
    m_windows.DeviceMoved(device.MacAddress, before);
    if (ReadMountStates(device))
        m_windows.RefreshVolumeList();
    ListWhenAllowed(device, Listing::Refresh);
}

// The dialog sent the packet and says that the device is awaited; its
// result follows the device until it is announced or the wait is over. A
// new wake replaces the one awaited.
void EventDispatcher::OnWakeUpSent(const VelEvent& event)
{
    m_wake = AwaitedWake{++m_wakesSent, event.Text, event.Detail};
    m_services.postLater(VelEvent::WakeUpTimedOut(event.Text, m_wake->number), WakeUpWaitMs);
}

void EventDispatcher::OnWakeUpTimedOut(const VelEvent& event)
{
    if (!m_wake || m_wake->number != event.GetId())
        return;
    const wxString label = m_wake->label;
    m_wake.reset();
    // TRANSLATORS: Wake-on-LAN result, after three minutes without the
    // device; %s is the device as the user named it
    m_windows.ShowWakeOnLanProgress(
        wxString::Format(_("%s did not answer. It may be switched off, or on another network."), label));
}

void EventDispatcher::WakeUpAnswered(const wxString& mac)
{
    if (!m_wake || !AddressText::SameMac(mac, m_wake->mac))
        return;
    const wxString label = m_wake->label;
    m_wake.reset();
    m_delayed.erase(WakeUpTimedOut);
    // TRANSLATORS: Wake-on-LAN result, once the device is on the network;
    // %s is the device as the user named it
    m_windows.ShowWakeOnLanProgress(wxString::Format(_("%s is awake."), label));
}
