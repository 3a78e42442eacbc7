#pragma once

#include "core/model/NetworkSettings.h"
#include "core/model/VelEvent.h"

#include <wx/string.h>

// What the event dispatcher needs of the windows, and nothing more. The
// application implements it over the real windows; the dispatcher's tests
// implement it with a recorder. Every call is on the user-interface thread.
class DispatcherWindows
{
public:
    // The dialogs a quit request (or the preferences) may have to end.
    enum class Dialog
    {
        Login,           // the share-listing login dialog
        AdminPassword,   // the administration password dialog; may not exist
        UnsavedChanges,  // the unsaved-changes question
        WakeOnLanResult, // the Wake-on-LAN result
    };

    // The login dialog's return code when its modal run ended to bring the
    // preferences forward; it is run again when the configuration window is
    // shown, unless the user finished it meanwhile.
    static constexpr int LoginSuspended = 33;

    virtual ~DispatcherWindows() = default;

    // Configuration window.
    virtual void ClearNoDeviceYet() = 0;
    // The MAC address of the configuration window's current device; empty
    // when no device is current.
    virtual wxString SelectedDeviceMac() const = 0;
    // The current device's share list changed: its Volumes page is loaded
    // again (the Network page, which may hold edits, stays as it is).
    virtual void RefreshCurrentDevice() = 0;
    virtual bool VolumeListHasRows() const = 0;
    virtual void ClearVolumeRows() = 0;
    virtual void RefreshVolumeList() = 0;
    // The "Authentication…" and reload buttons, while a list is asked for.
    virtual void DisableListingButtons() = 0;
    virtual void ShowConfiguration() = 0;
    // DeviceListChanged to the configuration window: the device with the
    // MAC address `mac` was added (or updated), or went away.
    virtual void NotifyConfiguration(const wxString& mac, DeviceListChange change) = 0;
    // The device with the MAC address `mac` moved to another address (its
    // settings were `before`): its row, its web link and its Network page
    // show it; edits the user made there stay.
    virtual void DeviceMoved(const wxString& mac, const NetworkSettings& before) = 0;
    // DeviceListChanged to the tray icon, which blinks.
    virtual void NotifyTray() = 0;
    // A notice whose parent is the configuration window; `text` is already
    // translated and formatted.
    virtual void ShowMessage(const wxString& text) = 0;

    // Dialogs.
    virtual bool DialogExists(Dialog dialog) const = 0;
    virtual bool IsShown(Dialog dialog) const = 0;
    virtual bool IsRunningModal(Dialog dialog) const = 0;
    virtual void EndModal(Dialog dialog, int code) = 0;
    // The return code of the dialog's last modal run.
    virtual int LastReturnCode(Dialog dialog) const = 0;
    virtual void ShowModeless(Dialog dialog) = 0;
    virtual void RunModal(Dialog dialog) = 0;
    virtual void StartAdminProgress() = 0;
    virtual void ShowAdminFailed(const wxString& deviceName) = 0;
    virtual void ShowAdminApplied() = 0;

    // Preferences and Wake-on-LAN.
    virtual void ShowPreferences() = 0;
    virtual bool IsVosselEnabled() const = 0;
    virtual void ShowVosselStatus(int status) = 0;
    // Resets the Wake-on-LAN dialog and raises it (which shows it).
    virtual void ShowWakeOnLan() = 0;
    // What became of the device woken last, under the Wake-on-LAN result's
    // headline; `detail` is already translated. The result shows again if
    // the user closed it.
    virtual void ShowWakeOnLanProgress(const wxString& detail) = 0;

    // Ends the application's main loop.
    virtual void ExitMainLoop() = 0;
};
