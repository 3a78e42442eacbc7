#pragma once

#include "core/model/VelShare.h"
#include "core/volumes/SystemPlaces.h"
#include "core/volumes/VolumeJobs.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
        // Posts `event` after `milliseconds`, in place of any event still
        // waiting to be posted this way.
        std::function<void(const VelEvent& event, int milliseconds)> postLater;
        // Asks the Vossel receiver to stop, without waiting for it.
        std::function<void()> askReceiverToStop;
        // Stops the Vossel receiver and waits until it has ended.
        std::function<void()> stopReceiver;
        // LOOK discovery forgets the device with this MAC address, so that
        // its next answer lists it again; nothing when left empty (the
        // application gives its LOOK browser).
        std::function<void(const wxString& mac)> forgetLegacyDevice;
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

    ~EventDispatcher();

    void Dispatch(const VelEvent& event);

    // Asks for a device's share list when its model has one (status 902,
    // unless `quiet`), else marks it 908.
    void RequestShareList(VelDevice& device, bool quiet);

private:
    void OnDeviceResolved(const VelEvent& event);
    void OnLegacyDeviceFound(const VelEvent& event);
    void OnLegacyDeviceLost(const VelEvent& event);
    void OnDeviceRemoved(const VelEvent& event);
    void OnDeviceForgotten(const VelEvent& event);
    void OnShareListReceived(const VelEvent& event);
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
    VelDevice* VolumeDevice(const VelEvent& event) const;

    // The shares a listing read from the device's document: rebuilds the
    // device's shares, starts the automatic mounts and marks the shares
    // already mounted. (A document that could not be read arrives as a
    // failure code and leaves the shares as they were.)
    void FillShares(VelDevice& device, const wxString& mac, const std::vector<ListedShare>& listed);

    bool HasRoomForDevice() const;
    void AnnounceNewDevice(const wxString& mac, SettingsStore& settings);
    void StartMount(VelDevice& device, const wxString& share, bool openAfter);
    void MarkMounting(VelDevice& device, const wxString& shareName);
    void WithPassword(VelDevice& device, std::function<void(VelDevice&)> next);
    // A share that is no longer mounted: ShareNotMounted after an unmount,
    // ShareMountFailed after a failed mount.
    void MarkUnmounted(const wxString& deviceName, const wxString& shareName, ShareMountState state);
    VelDevice* SelectedDevice() const;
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
    std::unique_ptr<DelayedEvent> m_timeout;
    // Answers of the credential store that come after this dispatcher is
    // gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
