/*
 * Carries every cross-thread message as one event type. Named factories pack their arguments into
 * Text, Detail, Name and the event id through Make, and Post queues a clone to the channel's
 * target. Copies deep-copy every string, so a clone queued from a worker thread shares no buffer
 * with the original, and the admin password is wiped when an event is destroyed. OpenChannel and
 * CloseChannel bracket the time in which Post delivers, under one mutex.
 */
#include "core/model/VelEvent.h"

#include "core/base/SecretText.h"

#include <wx/app.h>

#include <mutex>

wxDEFINE_EVENT(VelEventType, VelEvent);

namespace
{
// The channel: where Post() delivers, and whether it still does. Post()
// queues under the lock, so CloseChannel() returns only once no Post() can
// reach the target any more.
std::mutex channelLock;
wxEvtHandler* channelTarget = nullptr; // null: the application object
// Once CloseChannel sets this, Post drops every event until OpenChannel clears it again.
bool channelClosed = false;

std::vector<ListedShare> DeepCopy(const std::vector<ListedShare>& shares)
{
    std::vector<ListedShare> copies;
    copies.reserve(shares.size());
    // Each of the seven strings is rebuilt separately. The braces fill ListedShare's members in
    // declaration order, which this list follows.
    for (const ListedShare& share : shares)
        copies.push_back({::DeepCopy(share.ShareName), ::DeepCopy(share.Status), ::DeepCopy(share.External),
                          ::DeepCopy(share.Http), ::DeepCopy(share.Proftpd), ::DeepCopy(share.Netatalk),
                          ::DeepCopy(share.Samba)});
    return copies;
}

AnnouncedDevice DeepCopy(const AnnouncedDevice& record)
{
    AnnouncedDevice copy;
    copy.mac = ::DeepCopy(record.mac);
    copy.model = ::DeepCopy(record.model);
    copy.version = ::DeepCopy(record.version);
    copy.network.dhcp = record.network.dhcp;
    // The addresses go through Field and SetField by id, so every AddressField is copied without
    // naming the members.
    for (int id = 0; id < AddressFieldCount; ++id)
        copy.network.SetField(id, ::DeepCopy(record.network.Field(id)));
    return copy;
}
} // namespace

wxString DeepCopy(const wxString& text)
{
    // Built from the characters and the length, so the result owns a new buffer instead of sharing
    // the source's, and embedded null characters survive.
    return wxString(text.wc_str(), text.length());
}

// The base is built with wxEVT_NULL and the type is set afterwards, so a default-constructed
// VelEvent always has VelEventType.
VelEvent::VelEvent() : wxEvent(0, wxEVT_NULL)
{
    SetEventType(VelEventType);
}

// wxEvent's copy carries the id and the type. Every string member goes through DeepCopy, and the
// account is copied field by field.
VelEvent::VelEvent(const VelEvent& other)
    : wxEvent(other),
      Text(DeepCopy(other.Text)),
      Detail(DeepCopy(other.Detail)),
      Kind(other.Kind),
      Name(DeepCopy(other.Name)),
      Shares(DeepCopy(other.Shares)),
      Account{DeepCopy(other.Account.UserName), DeepCopy(other.Account.Password), other.Account.Guest,
              other.Account.Remember},
      Record(DeepCopy(other.Record)),
      AdminPassword(DeepCopy(other.AdminPassword))
{
}

VelEvent::~VelEvent()
{
    // Runs for every copy, including the clone a handler received, so each instance passes its own
    // copy of the password to SecretText::Wipe.
    SecretText::Wipe(AdminPassword);
}

wxEvent* VelEvent::Clone() const
{
    // Post depends on this, because QueueEvent takes ownership of the returned event.
    return new VelEvent(*this);
}

void VelEvent::Post() const
{
    // The check of channelClosed and the queueing happen under one lock. Releasing it between them
    // would let an event reach a target that CloseChannel has just given up.
    std::lock_guard<std::mutex> lock(channelLock);
    if (channelClosed)
        return;
    wxEvtHandler* target = channelTarget ? channelTarget : wxAppConsole::GetInstance();
    if (target)
        target->QueueEvent(Clone());
}

void VelEvent::OpenChannel(wxEvtHandler* target)
{
    std::lock_guard<std::mutex> lock(channelLock);
    channelTarget = target;
    // The channel may be reopened after CloseChannel; events posted while it was closed are not
    // replayed.
    channelClosed = false;
}

void VelEvent::CloseChannel()
{
    std::lock_guard<std::mutex> lock(channelLock);
    channelClosed = true;
    channelTarget = nullptr;
}

// The id carries each factory's number: a share-list code, a mount failure reason, a state or a
// 0/1 flag.
VelEvent VelEvent::Make(int kind, const wxString& text, const wxString& detail, const wxString& name, int id)
{
    VelEvent event;
    event.Kind = kind;
    event.Text = text;
    event.Detail = detail;
    event.Name = name;
    event.SetId(id);
    return event;
}

VelEvent VelEvent::DeviceResolved(const wxString& instance, const AnnouncedDevice& record)
{
    // The leading :: names the event kind, not this member function, which hides it. Text holds
    // the MAC and Name holds the service instance.
    VelEvent event = Make(::DeviceResolved, record.mac, {}, instance);
    event.Record = record;
    return event;
}

VelEvent VelEvent::LegacyDeviceFound(const wxString& name, const AnnouncedDevice& record)
{
    // Here the name goes into Detail, not into Name.
    VelEvent event = Make(::LegacyDeviceFound, record.mac, name);
    event.Record = record;
    return event;
}

VelEvent VelEvent::DeviceRemoved(const wxString& instance, const wxString& mac)
{
    return Make(::DeviceRemoved, mac, {}, instance);
}

VelEvent VelEvent::LegacyDeviceLost(const wxString& mac, const wxString& name)
{
    return Make(::LegacyDeviceLost, mac, name);
}

VelEvent VelEvent::DeviceResolveFailed(const wxString& instance)
{
    return Make(::DeviceResolveFailed, {}, {}, instance);
}

VelEvent VelEvent::DeviceForgotten(const wxString& mac)
{
    return Make(::DeviceForgotten, mac);
}

VelEvent VelEvent::ShareListReceived(const wxString& mac, int code, const std::vector<ListedShare>& shares,
                                     const wxString& cryptMethod)
{
    // The crypt method travels in Detail and the listing result code in the id. The shares are
    // deep-copied only when the event is cloned.
    VelEvent event = Make(::ShareListReceived, mac, cryptMethod, {}, code);
    event.Shares = shares;
    return event;
}

VelEvent VelEvent::DeviceSelected(const wxString& mac)
{
    return Make(::DeviceSelected, mac);
}

VelEvent VelEvent::ShareListRefresh(const wxString& mac)
{
    return Make(::ShareListRefresh, mac);
}

VelEvent VelEvent::CredentialsChanged(const wxString& mac, const AccountChoice& account)
{
    VelEvent event = Make(::CredentialsChanged, mac);
    event.Account = account;
    return event;
}

VelEvent VelEvent::ShowWakeOnLan()
{
    return Make(::ShowWakeOnLan);
}

VelEvent VelEvent::ShowConfiguration()
{
    return Make(::ShowConfiguration);
}

VelEvent VelEvent::ShowPreferences()
{
    return Make(::ShowPreferences);
}

VelEvent VelEvent::VosselStatus(int state)
{
    return Make(::VosselStatus, {}, {}, {}, state);
}

VelEvent VelEvent::QuitRequest()
{
    return Make(::QuitRequest);
}

VelEvent VelEvent::ApplyNetworkSettings(const wxString& mac, const wxString& deviceName,
                                        const NetworkSettings& settings, const wxString& adminPassword)
{
    // The MAC is kept both in Text and in the record. The password is deep-copied at once, so the
    // event owns its own buffer.
    VelEvent event = Make(::ApplyNetworkSettings, mac, {}, deviceName);
    event.Record.mac = mac;
    event.Record.network = settings;
    event.AdminPassword = DeepCopy(adminPassword);
    return event;
}

VelEvent VelEvent::VosselFailed(const wxString& mac, const wxString& sender)
{
    return Make(::VosselFailed, mac, sender);
}

VelEvent VelEvent::VosselApplied(const wxString& mac, const wxString& sender)
{
    return Make(::VosselApplied, mac, sender);
}

VelEvent VelEvent::MountRequest(const wxString& share, const wxString& device, bool openAfter, const wxString& mac)
{
    // Text is the share, Detail the device and Name the MAC. The id is OpenAfterMount when the
    // volume should open once mounted, else 0.
    return Make(::MountRequest, share, device, mac, openAfter ? OpenAfterMount : 0);
}

VelEvent VelEvent::VolumeMounted(const wxString& share, const wxString& device, bool openAfter, const wxString& mac)
{
    return Make(::VolumeMounted, share, device, mac, openAfter ? OpenAfterMount : 0);
}

VelEvent VelEvent::UnmountRequest(const wxString& device, const wxString& share, const wxString& mac)
{
    // Unlike the other mount events, Text holds the device and Detail the share.
    return Make(::UnmountRequest, device, share, mac);
}

VelEvent VelEvent::UnmountDone(const wxString& share, const wxString& device, const wxString& mac)
{
    return Make(::UnmountDone, share, device, mac);
}

VelEvent VelEvent::FtpOpenRequest(const wxString& share, const wxString& device, const wxString& mac)
{
    return Make(::FtpOpenRequest, share, device, mac);
}

VelEvent VelEvent::MountPointFailed(const wxString& address, const wxString& folder, const wxString& mac)
{
    return Make(::MountPointFailed, address, folder, mac);
}

VelEvent VelEvent::MountFailed(const wxString& address, const wxString& folder, const wxString& mac, int reason)
{
    // `reason` is a MountFailure, carried as the id.
    return Make(::MountFailed, address, folder, mac, reason);
}

VelEvent VelEvent::UnmountFailed(const wxString& share, const wxString& device, const wxString& mac)
{
    return Make(::UnmountFailed, share, device, mac);
}

VelEvent VelEvent::ProtocolChosen(const wxString& mac, const wxString& share, const wxString& protocol)
{
    return Make(::ProtocolChosen, mac, share, protocol);
}

VelEvent VelEvent::AutoMountChosen(const wxString& mac, const wxString& share, bool on)
{
    return Make(::AutoMountChosen, mac, share, {}, on ? 1 : 0);
}

VelEvent VelEvent::ConfigurationTimedOut(const wxString& mac, int command)
{
    return Make(::ConfigurationTimedOut, mac, {}, {}, command);
}

VelEvent VelEvent::MountsChanged()
{
    return Make(::MountsChanged);
}

VelEvent VelEvent::MountMethodDecided(int method)
{
    return Make(::MountMethodDecided, wxString(), wxString(), wxString(), method);
}

VelEvent VelEvent::SystemResumed()
{
    return Make(::SystemResumed);
}

VelEvent VelEvent::NetworkChanged(bool available)
{
    return Make(::NetworkChanged, {}, {}, {}, available ? 1 : 0);
}

VelEvent VelEvent::RefreshDue()
{
    return Make(::RefreshDue);
}

VelEvent VelEvent::AddressProbed(const wxString& instance, const AnnouncedDevice& announced, const wxString& probed,
                                 int found)
{
    // Detail holds the probed address and the id holds `found`; the announced record travels along
    // whole.
    VelEvent event = Make(::AddressProbed, announced.mac, probed, instance, found);
    event.Record = announced;
    return event;
}

VelEvent VelEvent::AddressAnswered(const wxString& mac, const wxString& ip, bool isDevice)
{
    return Make(::AddressAnswered, mac, ip, {}, isDevice ? 1 : 0);
}

VelEvent VelEvent::WakeUpSent(const wxString& mac, const wxString& label)
{
    return Make(::WakeUpSent, mac, label);
}

VelEvent VelEvent::WakeUpTimedOut(const wxString& mac, int wake)
{
    return Make(::WakeUpTimedOut, mac, {}, {}, wake);
}

VelEvent VelEvent::VolumeChecked(const wxString& share, const wxString& device, const wxString& mac, bool answered)
{
    // Text is the share and Name the MAC; whether the volume answered travels as id 1 or 0.
    return Make(::VolumeChecked, share, device, mac, answered ? 1 : 0);
}

VelEvent VelEvent::DeviceProbed(const wxString& mac, const wxString& ip, bool answered)
{
    return Make(::DeviceProbed, mac, ip, wxString(), answered ? 1 : 0);
}

VelEvent VelEvent::ProbeVolumes()
{
    return Make(::ProbeVolumes);
}
