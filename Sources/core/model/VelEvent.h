#pragma once

#include "core/model/AccountChoice.h"
#include "core/model/AnnouncedDevice.h"
#include "core/model/ListedShare.h"

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class wxCommandEvent;

// What a VelEvent asks for. The numbers are part of the event's contract
// (posters and the dispatcher agree on them), so they are spelled out.
//
// What each kind carries; build events with the named constructors of
// VelEvent below, which fill exactly these fields:
//
//   kind                     Text            Detail          Name            id
//   100 DeviceResolved       MAC             -               instance name   -
//                            Record: the TXT record, read and checked
//   101 LegacyDeviceFound    MAC             device name     -               -
//                            Record: the LOOK answer, read and checked
//   102 DeviceRemoved        MAC             -               instance name   -
//   103 LegacyDeviceLost     MAC             device name     -               -
//   104 DeviceResolveFailed  -               -               instance name   -
//   105 DeviceForgotten      MAC             -               -               -
//   106 ShareListReceived    MAC             crypt method    -               result code (ShareListCode);
//                            Shares: the shares read from the device's document
//   108 DeviceSelected       MAC             -               -               -
//   109 ShareListRefresh     MAC             -               -               -
//   110 CredentialsChanged   MAC             -               -               -
//                            Account: the account chosen for the device
//   112 ShowWakeOnLan        -               -               -               -
//   113 ShowConfiguration    -               -               -               -
//   114 ShowPreferences      -               -               -               -
//   115 VosselStatus         -               -               -               VosselState
//   116 QuitRequest          -               -               -               -
//   117 ApplyNetworkSettings MAC             -               device name     -
//                            Record: the MAC and the settings to send;
//                            AdminPassword: the administration password typed
//                            for this one command
//   118 VosselFailed         MAC             sender's IPv4   -               -
//   119 VosselApplied        MAC             sender's IPv4   -               -
//   120 MountRequest         share           device name     MAC             OpenAfterMount or 0
//   121 VolumeMounted        share           device name     MAC             OpenAfterMount or 0
//   122 UnmountRequest       device name     share           MAC             -
//   123 UnmountDone          share           device name     MAC             -
//   124 FtpOpenRequest       share           device name     MAC             -
//   125 MountPointFailed     //IP/share      mount folder    MAC             -
//   126 MountFailed          //IP/share      mount folder    MAC             why (MountFailure)
//   127 UnmountFailed        share           device name     MAC             -
//   128 ProtocolChosen       MAC             share           protocol        -
//   129 AutoMountChosen      MAC             share           -               1 (on) or 0
//   130 ConfigurationTimedOut MAC            -               -               the command's number
//   131 MountsChanged        -               -               -               -
//   132 MountMethodDecided   -               -               -               the method (MountMethod::Kind)
//   140 SystemResumed        -               -               -               -
//   141 NetworkChanged       -               -               -               1 with a network, 0 without
//   142 RefreshDue           -               -               -               -
//   143 AddressProbed        MAC             probed IPv4     instance name   ProbeAnswered | ProbeShowsMac
//                            Record: the announcement that named another address
//   144 WakeUpSent           MAC             the device as the user named it -
//   145 WakeUpTimedOut       MAC             -               -               the wake's number
//   146 VolumeChecked        share           device name     MAC             1 (its path answered) or 0
//   147 DeviceProbed         MAC             probed IPv4     -               1 (its SMB port answered) or 0
//   148 ProbeVolumes         -               -               -               -
//   149 AddressAnswered      MAC             IPv4            -               1 (it is the device) or 0
//
// A volume event (120 to 127) is for the device with that MAC address,
// from the request to the worker's result: two devices may share a name, so
// a volume's device is never looked up by its name. MountsChanged: the
// session's user-space mounts changed (a volume mounted or unmounted by
// anyone, a server gone).
// SystemResumed and NetworkChanged: the system woke from a suspend, or its
// network changed; RefreshDue: the refresh they asked for is due.
// AddressProbed: whether a device still answers at the address its record
// holds, asked because another announcement names its MAC address with
// another address (ProbeAnswered: something answered there), and whether
// the kernel's neighbour entry for the announced address carries the MAC
// (ProbeShowsMac). AddressAnswered: the user said whether the device is at
// that address, for its account to go there. WakeUpSent: a Wake-on-LAN packet went out for the MAC
// address; WakeUpTimedOut: the wait for that device to appear is over.
// VolumeChecked: a call on a mounted volume's path answered in time or did
// not. DeviceProbed: a device's SMB port took a connection in time or did
// not. ProbeVolumes: something happened that may have left mounted volumes
// unreachable, or reachable again (a resume, a network change): their
// devices and paths are checked now.
enum VelEventKind
{
    DeviceResolved = 100,
    LegacyDeviceFound = 101,
    DeviceRemoved = 102,
    LegacyDeviceLost = 103,
    DeviceResolveFailed = 104,
    DeviceForgotten = 105,
    ShareListReceived = 106,
    DeviceSelected = 108,
    ShareListRefresh = 109,
    CredentialsChanged = 110,
    ShowWakeOnLan = 112,
    ShowConfiguration = 113,
    ShowPreferences = 114,
    VosselStatus = 115,
    QuitRequest = 116,
    ApplyNetworkSettings = 117,
    VosselFailed = 118,
    VosselApplied = 119,
    MountRequest = 120,
    VolumeMounted = 121,
    UnmountRequest = 122,
    UnmountDone = 123,
    FtpOpenRequest = 124,
    MountPointFailed = 125,
    MountFailed = 126,
    UnmountFailed = 127,
    ProtocolChosen = 128,
    AutoMountChosen = 129,
    ConfigurationTimedOut = 130,
    MountsChanged = 131,
    MountMethodDecided = 132,
    SystemResumed = 140,
    NetworkChanged = 141,
    RefreshDue = 142,
    AddressProbed = 143,
    WakeUpSent = 144,
    WakeUpTimedOut = 145,
    VolumeChecked = 146,
    DeviceProbed = 147,
    ProbeVolumes = 148,
    AddressAnswered = 149,
};

// The id of AddressProbed: what the probe found.
constexpr int ProbeAnswered = 1;
constexpr int ProbeShowsMac = 2;

// The id of MountRequest and VolumeMounted that asks for the volume to be
// opened once it is mounted.
constexpr int OpenAfterMount = 1;

// Command events between windows and from the Vossel receiver to the LOOK
// browser. Their types and ids are fixed numbers, declared once here with
// the event class each one is.
//
// ConfirmDismissed: the administration password dialog went away (to the
// configuration window).
inline const wxEventTypeTag<wxCommandEvent> ConfirmDismissedEvent(wxEVT_USER_FIRST + 1);
constexpr int ConfirmDismissedId = 6000;
// DeviceListChanged: string = a device's MAC address, int = a
// DeviceListChange (to the configuration window and the tray icon).
inline const wxEventTypeTag<wxCommandEvent> DeviceListChangedEvent(wxEVT_USER_FIRST + 2);
constexpr int DeviceListChangedId = 6001;
// A configuration answer heard by the Vossel receiver (string = the answer;
// its sender: VelVossel::LookAnswerSender).
inline const wxEventTypeTag<wxThreadEvent> LookAnswerEvent(wxEVT_USER_FIRST + 3);
constexpr int LookAnswerId = 6002;
// An error notice heard by the Vossel receiver: LOOK discovery starts over.
inline const wxEventTypeTag<wxThreadEvent> LookRestartEvent(wxEVT_USER_FIRST + 4);
constexpr int LookRestartId = 6003;

// DeviceListChanged's int.
enum DeviceListChange
{
    DeviceAdded = 0, // added or updated
    DeviceGone = 1,
};

// A modal dialog whose run was ended by a quit request returns this code.
constexpr int QuitReturnCode = static_cast<int>(0xa1a1a1a1u);

class VelEvent : public wxEvent
{
public:
    VelEvent();
    VelEvent(const VelEvent& other);
    ~VelEvent() override;

    // The copy owns fresh string buffers, so the poster's thread may go on
    // with (or destroy) its own strings while the clone waits in the queue.
    wxEvent* Clone() const override;

    // Queues a copy to the application object (or to the handler set with
    // OpenChannel); safe from any thread. Once the channel is closed the
    // event is dropped.
    void Post() const;

    // Opens the channel Post() delivers through; `target` null means the
    // application object.
    static void OpenChannel(wxEvtHandler* target = nullptr);
    // From here on Post() drops every event. A job that ends while the
    // application shuts down cannot queue into a handler being destroyed:
    // closing waits for a Post() under way to finish.
    static void CloseChannel();

    // One named constructor per kind; see the table at VelEventKind.
    static VelEvent DeviceResolved(const wxString& instance, const AnnouncedDevice& record);
    static VelEvent LegacyDeviceFound(const wxString& name, const AnnouncedDevice& record);
    static VelEvent DeviceRemoved(const wxString& instance, const wxString& mac);
    static VelEvent LegacyDeviceLost(const wxString& mac, const wxString& name);
    static VelEvent DeviceResolveFailed(const wxString& instance);
    static VelEvent DeviceForgotten(const wxString& mac);
    // `cryptMethod`: of the challenge login that got the list (CryptSalt's
    // name), empty without one.
    static VelEvent ShareListReceived(const wxString& mac, int code, const std::vector<ListedShare>& shares,
                                      const wxString& cryptMethod = {});
    static VelEvent DeviceSelected(const wxString& mac);
    static VelEvent ShareListRefresh(const wxString& mac);
    static VelEvent CredentialsChanged(const wxString& mac, const AccountChoice& account);
    static VelEvent ShowWakeOnLan();
    static VelEvent ShowConfiguration();
    static VelEvent ShowPreferences();
    static VelEvent VosselStatus(int state);
    static VelEvent QuitRequest();
    static VelEvent ApplyNetworkSettings(const wxString& mac, const wxString& deviceName,
                                         const NetworkSettings& settings, const wxString& adminPassword);
    static VelEvent VosselFailed(const wxString& mac, const wxString& sender);
    static VelEvent VosselApplied(const wxString& mac, const wxString& sender);
    static VelEvent MountRequest(const wxString& share, const wxString& device, bool openAfter, const wxString& mac);
    static VelEvent VolumeMounted(const wxString& share, const wxString& device, bool openAfter, const wxString& mac);
    static VelEvent UnmountRequest(const wxString& device, const wxString& share, const wxString& mac);
    static VelEvent UnmountDone(const wxString& share, const wxString& device, const wxString& mac);
    static VelEvent FtpOpenRequest(const wxString& share, const wxString& device, const wxString& mac);
    static VelEvent MountPointFailed(const wxString& address, const wxString& folder, const wxString& mac);
    static VelEvent MountFailed(const wxString& address, const wxString& folder, const wxString& mac, int reason = 0);
    static VelEvent UnmountFailed(const wxString& share, const wxString& device, const wxString& mac);
    static VelEvent ProtocolChosen(const wxString& mac, const wxString& share, const wxString& protocol);
    static VelEvent AutoMountChosen(const wxString& mac, const wxString& share, bool on);
    static VelEvent ConfigurationTimedOut(const wxString& mac, int command);
    static VelEvent MountsChanged();
    static VelEvent MountMethodDecided(int method);
    static VelEvent SystemResumed();
    static VelEvent NetworkChanged(bool available);
    static VelEvent RefreshDue();
    static VelEvent AddressProbed(const wxString& instance, const AnnouncedDevice& announced, const wxString& probed,
                                  int found);
    static VelEvent AddressAnswered(const wxString& mac, const wxString& ip, bool isDevice);
    static VelEvent WakeUpSent(const wxString& mac, const wxString& label);
    static VelEvent WakeUpTimedOut(const wxString& mac, int wake);
    static VelEvent VolumeChecked(const wxString& share, const wxString& device, const wxString& mac, bool answered);
    static VelEvent DeviceProbed(const wxString& mac, const wxString& ip, bool answered);
    static VelEvent ProbeVolumes();

    wxString Text;
    wxString Detail;
    int Kind = 0;
    wxString Name;
    // ShareListReceived: the shares the listing thread read from the
    // device's document (copied deeply, like the texts).
    std::vector<ListedShare> Shares;
    // CredentialsChanged: the account the login dialog's OK chose (copied
    // deeply, like the texts).
    AccountChoice Account;
    // DeviceResolved, LegacyDeviceFound, ApplyNetworkSettings and
    // AddressProbed: the device's record (copied deeply too).
    AnnouncedDevice Record;
    // ApplyNetworkSettings: the administration password the user typed for
    // this command. Every copy of the event wipes its own when it goes; it
    // is never logged nor stored.
    wxString AdminPassword;

private:
    static VelEvent Make(int kind, const wxString& text = {}, const wxString& detail = {}, const wxString& name = {},
                         int id = 0);
};

// The program's own event type: every piece of work that ends away from the
// user-interface thread, and every user command that changes the device
// model, reaches the application object as one VelEvent of this type.
wxDECLARE_EVENT(VelEventType, VelEvent);

typedef void (wxEvtHandler::*VelEventFunction)(VelEvent&);
#define VelEventHandler(func) wxEVENT_HANDLER_CAST(VelEventFunction, func)
#define EVT_VEL(func) wx__DECLARE_EVT1(VelEventType, wxID_ANY, VelEventHandler(func))

// A copy of text that shares no buffer with the original, whatever the
// string implementation does with copies.
wxString DeepCopy(const wxString& text);
