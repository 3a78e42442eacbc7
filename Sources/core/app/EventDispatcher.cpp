#include "core/app/EventDispatcher.h"

#include "core/credentials/CredentialStore.h"
#include "core/base/Diagnostics.h"
#include "core/app/DelayedEvent.h"
#include "core/app/DispatcherWindows.h"
#include "core/volumes/MountStruct.h"
#include "core/volumes/MountTable.h"
#include "core/settings/DeviceChoices.h"
#include "core/settings/SettingsStore.h"
#include "core/model/ShareListParser.h"
#include "core/volumes/UnmountStruct.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/volumes/VolumeJobs.h"
#include "core/base/AddressText.h"
#include "core/model/DeviceModels.h"
#include "discovery/VelVossel.h"
#include "discovery/VosselCommand.h"
#include "listing/ListingRequest.h"
#include "listing/ShareListingJob.h"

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
    return services;
}

wxString VolumeNotMounted(const wxString& volume)
{
    return wxString::Format(_("The volume %s could not be mounted."), volume);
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
            m_timeout = std::make_unique<DelayedEvent>(event, milliseconds);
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
    default: break;
    }
}

void EventDispatcher::RequestShareList(VelDevice& device, bool quiet)
{
    const wxScopedCharBuffer model = device.Model.utf8_str();
    if (!DeviceModels::CanListShares(model))
    {
        device.ShareListStatus = ShareListUnavailable;
        m_windows.RefreshCurrentDevice();
        return;
    }
    if (!quiet)
    {
        device.ShareListStatus = ShareListRequested;
        m_windows.RefreshCurrentDevice();
    }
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
    // The first announcement of a MAC address wins; later ones (renamed,
    // readdressed or from LOOK discovery) change nothing.
    if (m_devices.HasMac(mac) || !HasRoomForDevice())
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
    RequestShareList(added, false);
    AnnounceNewDevice(mac, settings);
}

void EventDispatcher::OnLegacyDeviceFound(const VelEvent& event)
{
    if (!m_windows.IsVosselEnabled())
        return;
    m_windows.ClearNoDeviceYet();
    const AnnouncedDevice& record = event.Record;
    if (m_devices.HasMac(record.mac) || !HasRoomForDevice())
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
        m_windows.NotifyTray();
    m_windows.NotifyConfiguration(mac, DeviceAdded);
}

void EventDispatcher::OnLegacyDeviceLost(const VelEvent& event)
{
    if (m_devices.HasMac(event.Text))
        m_windows.NotifyConfiguration(event.Text, DeviceGone);
}

// DNS-SD names the instance that went, and the instance name is the
// device's name.
void EventDispatcher::OnDeviceRemoved(const VelEvent& event)
{
    for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
    {
        const VelDevice& device = *node->GetData();
        if (device.DeviceName == event.Name)
            m_windows.NotifyConfiguration(device.MacAddress, DeviceGone);
    }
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
    VelDevice* device = m_devices.FindByMac(event.Text);
    if (!device)
        return;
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
        // Once the share is in the list with its state, so that the mount
        // shows as under way.
        if (added.AutoMount)
            StartMount(device, added.ShareName, false);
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
    RequestShareList(*device, false);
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
    RequestShareList(*device, false);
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
        RequestShareList(*device, true);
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
        // The administration password, typed for this command only; the
        // record's password is the account's, for listing and mounting.
        command.password = m_windows.TakeAdminPassword();
        command.network = event.Record.network;
        if (m_services.sendCommand(command))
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
    m_timeout.reset();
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

// The device a volume event names: by its MAC address where the event
// carries one, else by name.
VelDevice* EventDispatcher::VolumeDevice(const VelEvent& event) const
{
    return event.Name.empty() ? m_devices.FindByName(event.Detail) : m_devices.FindByMac(event.Name);
}

void EventDispatcher::OnMountRequest(const VelEvent& event)
{
    VelDevice* device = VolumeDevice(event);
    if (device && device->Shares->FindByName(event.Text))
        StartMount(*device, event.Text, event.GetId() != 0);
}

void EventDispatcher::StartMount(VelDevice& device, const wxString& share, bool openAfter)
{
    WithPassword(device, [this, share, openAfter](VelDevice& ready) {
        MountStruct request;
        request.Device = ready.DeviceName;
        request.Ip = ready.Network.ip;
        request.Share = share;
        request.User = ready.UserName;
        request.Password = ready.Password;
        request.OpenAfter = openAfter;
        switch (m_volumes.StartMount(request))
        {
        case VolumeJobs::Start::Started: MarkMounting(ready, share); break;
        case VolumeJobs::Start::Refused: m_windows.ShowMessage(VolumeNotMounted(share)); break;
        case VolumeJobs::Start::AlreadyMounted: break;
        }
    });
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
    if (!share)
        return;
    if (!m_volumes.IsMounted(device->Network.ip, device->DeviceName, share->ShareName))
    {
        // The job ended but the volume is not in the mount table.
        if (share->MountState == ShareMounting)
            MarkUnmounted(device->DeviceName, share->ShareName, ShareMountFailed);
        return;
    }
    share->MountState = ShareMounted;
    m_windows.RefreshVolumeList();
    if (event.GetId() == OpenAfterMount)
        m_volumes.OpenMountedFolder(device->Network.ip, device->DeviceName, share->ShareName);
}

void EventDispatcher::OnUnmountRequest(const VelEvent& event)
{
    UnmountStruct request;
    request.Device = event.Text;
    request.Share = event.Detail;
    const VelDevice* device = event.Name.empty() ? m_devices.FindByName(event.Text) : m_devices.FindByMac(event.Name);
    if (device)
        request.Ip = device->Network.ip;
    if (!m_volumes.StartUnmount(request))
        std::fputs("Impossible de créer le thread 1\n", stderr);
}

void EventDispatcher::OnUnmountDone(const VelEvent& event)
{
    MarkUnmounted(event.Detail, event.Text, ShareNotMounted);
}

void EventDispatcher::OnFtpOpenRequest(const VelEvent& event)
{
    const VelDevice* device = m_devices.FindByName(event.Detail);
    if (!device || !device->Shares->FindByName(event.Text))
        return;
    MountStruct request;
    request.Device = device->DeviceName;
    request.Ip = device->Network.ip;
    request.Share = event.Text;
    if (!m_volumes.StartOpenVolume(request))
        m_windows.ShowMessage(VolumeNotMounted(event.Text));
}

void EventDispatcher::OnMountPointFailed(const VelEvent& event)
{
    MarkUnmounted(event.Name, ShareOfAddress(event.Text), ShareMountFailed);
    m_windows.ShowMessage(VolumeNotMounted(event.Text) + " " +
                          wxString::Format(_("The mount point at %s could not be created: please check the permissions."),
                                           event.Detail));
}

void EventDispatcher::OnMountFailed(const VelEvent& event)
{
    MarkUnmounted(event.Name, ShareOfAddress(event.Text), ShareMountFailed);
    m_windows.ShowMessage(VolumeNotMounted(event.Text) + " " + _("Please check the name of the volume and try again."));
}

void EventDispatcher::OnUnmountFailed(const VelEvent& event)
{
    m_windows.ShowMessage(wxString::Format(_("The volume %s has not been correctly unmounted."), event.Text));
}

// A mount came or went outside the program (the file manager, a server
// gone): every settled share takes the state the mounts give it now.
void EventDispatcher::OnMountsChanged()
{
    bool changed = false;
    for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
    {
        const VelDevice& device = *node->GetData();
        for (auto shareNode = device.Shares->GetFirst(); shareNode; shareNode = shareNode->GetNext())
        {
            VelShare& share = *shareNode->GetData();
            if (share.MountState == ShareMounting)
                continue;
            const bool mounted = m_volumes.IsMounted(device.Network.ip, device.DeviceName, share.ShareName);
            if (mounted == (share.MountState == ShareMounted))
                continue;
            share.MountState = mounted ? ShareMounted : ShareNotMounted;
            changed = true;
        }
    }
    if (!changed)
        return;
    m_windows.RefreshVolumeList();
}

// The workers name the device their volume belongs to; an event without that
// name concerns the configuration window's current device.
void EventDispatcher::MarkUnmounted(const wxString& deviceName, const wxString& shareName, ShareMountState state)
{
    const VelDevice* device = deviceName.empty() ? SelectedDevice() : m_devices.FindByName(deviceName);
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
