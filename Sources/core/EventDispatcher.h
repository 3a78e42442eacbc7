#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

class CredentialStore;
class DispatcherWindows;
class SettingsStore;
struct NetworkSettings;
class VelDevice;
class VelEvent;
class VelListDevice;

// The application's handler of every VelEvent, on the user-interface thread,
// one event at a time. It alone creates and deletes device records, asks
// for share lists, starts mounts, unmounts and openings, sends the network
// configuration command and quits; it tells windows what changed through
// DispatcherWindows. It keeps nothing between two events.
class EventDispatcher
{
public:
    // Starts a share-listing job: MAC, IP, user, password, listing variant.
    using ListingStarter =
        std::function<void(const wxString&, const wxString&, const wxString&, const wxString&, int)>;

    // Broadcasts the network configuration command; false when it did not
    // go out.
    using CommandSender = std::function<bool(const NetworkSettings&)>;

    // By default the share-listing job and the Vossel configuration command;
    // tests give recorders, so that nothing reaches the network.
    EventDispatcher(VelListDevice& devices, CredentialStore& credentials, DispatcherWindows& windows,
                    ListingStarter startListing = {}, CommandSender sendCommand = {});

    void Dispatch(const VelEvent& event);

    // Asks for a device's share list when its model has one (status 902,
    // unless `quiet`), else marks it 908.
    void RequestShareList(VelDevice& device, bool quiet);

private:
    void OnDeviceResolved(const VelEvent& event);
    void OnLegacyDeviceFound(const VelEvent& event);
    void OnLegacyDeviceLost(const VelEvent& event);
    void OnShareListReceived(const VelEvent& event);
    void OnDeviceSelected(const VelEvent& event);
    void OnShareListRefresh(const VelEvent& event);
    void OnShowConfiguration();
    void OnShowPreferences();
    void OnQuitRequest();
    void OnApplyNetworkSettings(const VelEvent& event);
    void OnVosselFailed(const VelEvent& event);
    void OnVosselApplied(const VelEvent& event);
    void OnMountRequest(const VelEvent& event);
    void OnVolumeMounted(const VelEvent& event);
    void OnUnmountRequest(const VelEvent& event);
    void OnUnmountDone(const VelEvent& event);
    void OnFtpOpenRequest(const VelEvent& event);
    void OnMountPointFailed(const VelEvent& event);
    void OnMountFailed(const VelEvent& event);
    void OnUnmountFailed(const VelEvent& event);

    // The share list document of a device: rebuilds its shares, starts the
    // automatic mounts and marks the shares already mounted. A document that
    // is not well formed leaves the shares as they were.
    void ParseShareList(VelDevice& device, const wxString& mac, const wxString& text);

    void LoadAccount(VelDevice& device, SettingsStore& settings, bool emptyMeansGuest);
    void AnnounceNewDevice(const wxString& name, SettingsStore& settings);
    void StartMount(VelDevice& device, const wxString& share, bool openAfter);
    void WithPassword(VelDevice& device, std::function<void(VelDevice&)> next);
    // A share that is no longer mounted: `state` 0 after an unmount, 3 after
    // a failed mount.
    void MarkUnmounted(const wxString& deviceName, const wxString& shareName, int state);
    VelDevice* SelectedDevice() const;
    void StopVosselUnlessEnabled();

    VelListDevice& m_devices;
    CredentialStore& m_credentials;
    DispatcherWindows& m_windows;
    ListingStarter m_startListing;
    CommandSender m_sendCommand;
    // Answers of the credential store that come after this dispatcher is
    // gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
