#pragma once

#include "core/engine/AddressQuestion.h"
#include "core/engine/RefreshCoalescer.h"
#include "core/engine/VolumeOutcome.h"
#include "core/model/VelShare.h"
#include "core/volumes/SystemPlaces.h"
#include "core/volumes/VolumeJobs.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

struct AnnouncedDevice;
struct ListedShare;

struct ListingRequest;
class CredentialStore;
class DelayedEvent;
class DispatcherWindows;
class SettingsStore;
struct ConfigurationCommand;
class VelDevice;
class VelEvent;
class VelListDevice;
class VelListShare;

// The application's handler of every VelEvent, on the user-interface thread,
// one event at a time. It alone creates and deletes device records, asks
// for share lists, starts mounts, unmounts and openings, stores the choices
// the user makes for a device (DeviceChoices), sends the network
// configuration command and quits; it tells windows what changed through
// DispatcherWindows. Between two events it keeps only the configuration
// command that awaits its answer.
class EventDispatcher
{
public:
    // What the dispatcher sets going outside itself. Members left empty are
    // the real ones (the share-listing job, the Vossel configuration command
    // and the application's Vossel receiver); tests give recorders, so that
    // nothing reaches the network.
    struct Services
    {
        // Starts a share-listing job.
        std::function<void(const ListingRequest&)> startListing;
        // Broadcasts the network configuration command; false when it did
        // not go out.
        std::function<bool(const ConfigurationCommand&)> sendCommand;
        // Starts the Vossel receiver and returns once it listens (or could
        // not), so that the answer to a command sent next is heard.
        std::function<void()> startReceiver;
        // Posts `event` after `milliseconds`, in place of any event of the
        // same kind still waiting to be posted this way.
        std::function<void(const VelEvent& event, int milliseconds)> postLater;
        // Asks the Vossel receiver to stop, without waiting for it.
        std::function<void()> askReceiverToStop;
        // Stops the Vossel receiver and waits until it has ended.
        std::function<void()> stopReceiver;
        // LOOK discovery forgets the device with this MAC address, so that
        // its next answer lists it again; nothing when left empty (the
        // application gives its LOOK browser).
        std::function<void(const wxString& mac)> forgetLegacyDevice;
        // Broadcasts a LOOK request now; nothing when left empty (the
        // application gives its LOOK browser's).
        std::function<void()> sendLookRequest;
        // Asks, away from this thread, whether something still answers at
        // `ip` (AddressProbe) and whether the announced address's neighbour
        // entry carries the announced MAC, and posts AddressProbed with the
        // announcement that named another address.
        std::function<void(const wxString& instance, const AnnouncedDevice& announced, const wxString& ip)>
            probeAddress;
        // The time, for the refreshes' bookkeeping.
        std::function<RefreshCoalescer::Clock::time_point()> now;
        // How a mount or unmount ended, and a mounted volume going out of
        // reach or coming back (nothing when left empty).
        std::function<void(const VolumeOutcome& outcome)> volumeOutcome;
        // A new device, told while the blinking preference is on (nothing
        // when left empty).
        std::function<void(const wxString& mac)> deviceAnnounced;
        // Connects to the device's SMB port on a worker (DeviceProbed).
        std::function<void(const wxString& mac, const wxString& ip)> probeDevice;
        // Asks the user whether a device is at the address it is announced
        // from (AddressAnswered comes back); nothing when left empty.
        std::function<void(const AddressQuestion& question)> askAboutAddress;
        // Reads a mounted volume's folder on a worker (VolumeChecked).
        std::function<void(const wxString& device, const wxString& share, const wxString& mac)> checkVolume;
        // Where mounts, unmounts and openings find the system's programs
        // and files: the system's own unless a test gives its own.
        SystemPlaces places;
    };

    EventDispatcher(VelListDevice& devices, CredentialStore& credentials, DispatcherWindows& windows,
                    Services services = {});

    // Devices beyond this many are not added: every one costs settings
    // entries, menu items and work on the user-interface thread, and
    // anyone on the network can announce new MAC addresses.
    static constexpr size_t MaxDevices = 256;

    // How long a configuration command waits for its answer.
    static constexpr int AnswerTimeoutMs = 10000;
    // How long a device woken by Wake-on-LAN is waited for.
    static constexpr int WakeUpWaitMs = 3 * 60 * 1000;

    ~EventDispatcher();

    void Dispatch(const VelEvent& event);

    // How a share list asked for shows while it comes, and fails.
    enum class Listing
    {
        Shown,   // the device's status says "listing" (902) meanwhile
        Quiet,   // the rows stay as they are until the answer
        Refresh, // quiet, and an unanswered request keeps the list it had
    };
    // Asks for a device's share list when its model has one, else marks it
    // 908.
    void RequestShareList(VelDevice& device, Listing listing);

    // Probe now: every device with mounted volumes is asked, on workers,
    // whether its SMB port and its volumes' paths still answer, so that
    // volumes gone unreachable show as such, and unreachable ones that
    // answer again as mounted. For hints that the network changed (a
    // resume, a new network); never on a timer. ProbeVolumes does the same
    // from any thread.
    void ProbeVolumes();

private:
    void OnDeviceResolved(const VelEvent& event);
    void OnLegacyDeviceFound(const VelEvent& event);
    void OnLegacyDeviceLost(const VelEvent& event);
    void OnDeviceRemoved(const VelEvent& event);
    void OnDeviceForgotten(const VelEvent& event);
    void OnShareListReceived(const VelEvent& event);
    // The crypt method pinned for the device's challenge login, and the pin
    // raised to `used` after a login with it got the list (CryptSalt).
    wxString CryptPin(const wxString& mac);
    void PinCryptMethod(const wxString& mac, const wxString& used);
    void OnDeviceSelected(const VelEvent& event);
    void OnCredentialsChanged(const VelEvent& event);
    void OnProtocolChosen(const VelEvent& event);
    void OnAutoMountChosen(const VelEvent& event);
    void OnShareListRefresh(const VelEvent& event);
    void OnShowConfiguration();
    void OnShowPreferences();
    void OnQuitRequest();
    void OnApplyNetworkSettings(const VelEvent& event);
    void OnVosselAnswer(const VelEvent& event);
    void OnConfigurationTimedOut(const VelEvent& event);
    void OnMountRequest(const VelEvent& event);
    void OnVolumeMounted(const VelEvent& event);
    void OnUnmountRequest(const VelEvent& event);
    void OnUnmountDone(const VelEvent& event);
    void OnFtpOpenRequest(const VelEvent& event);
    void OnMountPointFailed(const VelEvent& event);
    void OnMountFailed(const VelEvent& event);
    void OnUnmountFailed(const VelEvent& event);
    void OnMountsChanged();
    void OnSystemResumed();
    void OnNetworkChanged(const VelEvent& event);
    void OnRefreshDue();
    void OnAddressProbed(const VelEvent& event);
    void OnAddressAnswered(const VelEvent& event);
    void OnWakeUpSent(const VelEvent& event);
    void OnWakeUpTimedOut(const VelEvent& event);
    void OnVolumeChecked(const VelEvent& event);
    void OnDeviceProbed(const VelEvent& event);
    // The device's volumes are unreachable (its announcement withdrawn, its
    // port closed): shown unavailable, and its record kept for them.
    void DeviceLost(VelDevice& device);
    // A device that was lost is announced again: its unavailable volumes
    // are mounted again at their folders, its share list read quietly.
    void DeviceBack(VelDevice& device);
    // An unavailable volume answers again: shown and told.
    void VolumeAnswers(const VelDevice& device, const VelShare& share);
    // An unavailable volume chosen: said at once, and checked again.
    bool RefusedAsUnavailable(const VelDevice& device, const VelShare& share);
    void CheckVolumes(const VelDevice& device);
    VelDevice* VolumeDevice(const VelEvent& event) const;

    // Share lists asked for by the program itself (a new record, a device
    // that moved, a refresh): at most one per device in
    // RefreshCoalescer::MinDeviceInterval, the others put off.
    void ListWhenAllowed(VelDevice& device, Listing listing);
    void ArmRefresh(std::optional<RefreshCoalescer::Duration> delay);
    // Another announcement of a known MAC address with another address.
    void ConsiderMove(VelDevice& device, const wxString& instance, const AnnouncedDevice& announced);
    void StartProbe(const wxString& instance, const AnnouncedDevice& announced, const wxString& probed);
    void MoveDevice(VelDevice& device, const AnnouncedDevice& announced, bool confirmed);
    // A new record's account is loaded only where it may go (true).
    bool AccountMayGo(VelDevice& device, const wxString& instance, const AnnouncedDevice& announced,
                      SettingsStore& settings);
    void Confirm(VelDevice& device);
    void ListWithAccount(VelDevice& device);
    void TrustAddress(VelDevice& device);
    static void WithholdAccount(VelDevice& device);
    void AskAboutAddress(const VelDevice& device, const wxString& trusted);
    void ReportRival(const wxString& mac, const wxString& ip, const wxString& kept);
    // The device woken by Wake-on-LAN has been announced.
    void WakeUpAnswered(const wxString& mac);
    // Whether the listed shares are those the device holds already.
    static bool SameShares(const VelListShare& held, const std::vector<ListedShare>& listed);
    // The mount states of one device's shares, as the mounts give them now;
    // true when one changed.
    bool ReadMountStates(const VelDevice& device);

    // The shares a listing read from the device's document: rebuilds the
    // device's shares, starts the automatic mounts and marks the shares
    // already mounted. (A document that could not be read arrives as a
    // failure code and leaves the shares as they were.)
    void FillShares(VelDevice& device, const wxString& mac, const std::vector<ListedShare>& listed);

    void KnownDeviceAnnounced(VelDevice& device, const wxString& instance, const AnnouncedDevice& announced);
    bool HasRoomForDevice() const;
    void AnnounceNewDevice(const wxString& mac, SettingsStore& settings);
    void StartMount(VelDevice& device, const wxString& share, bool openAfter, bool again = false);
    bool FolderHeldByAnotherDevice(const VelDevice& device, const wxString& folder) const;
    void MarkMounting(VelDevice& device, const wxString& shareName);
    void WithPassword(VelDevice& device, std::function<void(VelDevice&)> next);
    // A share that is no longer mounted: ShareNotMounted after an unmount,
    // ShareMountFailed after a failed mount.
    void MarkUnmounted(const wxString& mac, const wxString& shareName, ShareMountState state);
    VelDevice* SelectedDevice() const;
    // Tells the outcome of a volume's job to whoever follows them; the
    // device is the one with that MAC address.
    void Report(VolumeOutcome::Kind kind, const wxString& mac, const wxString& shareName,
                MountFailure reason = MountFailureUnknown);
    void StopVosselUnlessEnabled();
    bool IsAwaitedAnswer(const VelEvent& event) const;

    // A configuration command sent, until its first answer from the device
    // or its time-out.
    struct AwaitedAnswer
    {
        int command = 0; // numbers the commands, for their time-outs
        wxString mac;
        wxString deviceName;
        // Where the answer may come from: the device's address, or the one
        // it is being given.
        wxString knownAddress;
        wxString appliedAddress;
    };

    VelListDevice& m_devices;
    CredentialStore& m_credentials;
    DispatcherWindows& m_windows;
    Services m_services;
    VolumeJobs m_volumes;
    std::optional<AwaitedAnswer> m_awaited;
    int m_commandsSent = 0;
    // The events posted later, one per kind.
    std::map<int, std::unique_ptr<DelayedEvent>> m_delayed;
    RefreshCoalescer m_refresh;
    // Devices whose address is being probed.
    std::set<wxString> m_probing;
    // Devices whose list is refreshed over the one they had (a Refresh),
    // until the answer.
    std::set<wxString> m_refreshedLists;
    // Rival announcements reported already (MAC address, address).
    std::set<std::pair<wxString, wxString>> m_reportedRivals;
    // Devices whose account just came to their address: their next share
    // list is filled in anew, for the automatic mounts to start.
    std::set<wxString> m_accountArrived;
    // Addresses the user was asked about this run (MAC address, address).
    std::set<std::pair<wxString, wxString>> m_asked;
    // The device a Wake-on-LAN packet went to, until it is announced or
    // the wait is over.
    struct AwaitedWake
    {
        int number = 0;
        wxString mac;
        wxString label; // the device as the user named it
    };
    std::optional<AwaitedWake> m_wake;
    int m_wakesSent = 0;
    // The mounts the program started by itself (automatic volumes), by MAC
    // address and share, until their outcome.
    std::set<std::pair<wxString, wxString>> m_automaticMounts;
    // The unavailable volumes being mounted again now that their device is
    // back, by MAC address and share, until their outcome.
    std::set<std::pair<wxString, wxString>> m_mountsAgain;
    // Answers of the credential store that come after this dispatcher is
    // gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
