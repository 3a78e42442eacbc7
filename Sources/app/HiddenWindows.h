#pragma once

#include "core/volumes/SystemPlaces.h"
#include "core/wake/WakeDestination.h"

#include <wx/bmpbndl.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <set>

class CredentialStore;
class VelBoxConfiguration;
class VelBoxPreferences;
class VelListDevice;
class VelWakeOnLan;
class VelWakeOnLanMessage;

// The windows the user opens from the tray: the configuration window, the
// preferences and the Wake-on-LAN dialog with its result dialog. Each is
// built the first time it is asked for, so that start-up builds none of
// them, and it then shows exactly what it would have shown had it been
// there from the start: what changed meanwhile is either in the records
// (devices, their share lists and states) or kept here until the window
// exists (the first announcement, the Vossel flag and status).
class HiddenWindows
{
public:
    struct Needs
    {
        wxString title;
        wxBitmapBundle icon;
        // The application's device list and credential store; both outlive
        // the windows.
        VelListDevice* devices = nullptr;
        CredentialStore* credentials = nullptr;
        // Where the volumes find the system's files and programs, the web
        // browser that opens device and volume pages, and where the
        // Wake-on-LAN packet goes.
        SystemPlaces places;
        std::function<void(const wxString& address)> webBrowser;
        WakeDestination wakeDestination;
        // Turns legacy discovery on or off (the preferences' Vossel button).
        std::function<void(bool on)> switchVossel;
        // Binds the application's handlers to a configuration window just
        // built (its DeviceListChanged notifications).
        std::function<void(VelBoxConfiguration&)> connectConfiguration;
    };

    explicit HiddenWindows(Needs needs);
    // The preferences go before the configuration window.
    ~HiddenWindows();

    // Each builds its window when it does not exist yet.
    VelBoxConfiguration& Configuration();
    VelBoxPreferences& Preferences();
    // With its result dialog.
    VelWakeOnLan& WakeOnLan();

    // Null while the window has not been asked for.
    VelBoxConfiguration* ExistingConfiguration() const { return m_configuration.get(); }
    VelWakeOnLanMessage* ExistingWakeOnLanMessage() const { return m_wakeOnLanMessage.get(); }

    // The Wake-on-LAN result dialog, then the Wake-on-LAN dialog.
    void DestroyWakeOnLan();

    // The first device announcement (the configuration window's handlers
    // wait for it).
    void ClearNoDeviceYet();
    // The device the configuration window has (or would have) current: the
    // first of the records when no window exists, since only a window's
    // user can choose another.
    wxString CurrentDeviceMac() const;
    // What a configuration window does with a row whose device went away,
    // done for a window that does not exist: the record is forgotten, and
    // until then no window built meanwhile shows it.
    void DeviceGoneWithoutWindow(const wxString& mac);
    // The device with this MAC address is known (again).
    void DeviceAddedWithoutWindow(const wxString& mac);

    // Vossel support as the preferences show it.
    void SetVosselEnabled(bool enabled);
    bool IsVosselEnabled() const;
    void ShowVosselStatus(int status);

private:
    void BuildConfiguration();
    void BuildPreferences();
    void BuildWakeOnLan();
    bool IsLeaving(const wxString& mac) const { return m_leaving.count(mac) > 0; }

    Needs m_needs;
    std::unique_ptr<VelBoxConfiguration> m_configuration;
    std::unique_ptr<VelBoxPreferences> m_preferences;
    std::unique_ptr<VelWakeOnLan> m_wakeOnLan;
    std::unique_ptr<VelWakeOnLanMessage> m_wakeOnLanMessage;
    bool m_deviceAnnounced = false;
    // Devices whose record is about to be forgotten.
    std::set<wxString> m_leaving;
    bool m_vosselEnabled = false;
    int m_vosselStatus;
};
