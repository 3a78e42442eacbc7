#pragma once

#include "app/HiddenWindows.h"
#include "core/model/VelEvent.h"
#include "core/volumes/SystemPlaces.h"

#include <wx/app.h>
#include <wx/bmpbndl.h>

#include <memory>

class AppWindows;
class CredentialStore;
class EventDispatcher;
class MountMethodChoice;
class SingleInstance;
class VelAvahi;
class VelBoxConfiguration;
class VelBoxPreferences;
class VelListDevice;
class VelLOOKBrowser;
class VelTaskbar;
class VelWakeOnLan;
class VelWakeOnLanMessage;

// The application: creates every long-lived object at start-up in a fixed
// order, owns them, receives every VelEvent and destroys everything in a
// fixed order at exit. It has no main window: the user sees the tray icon.
class VelApp : public wxApp
{
public:
    // `places`: where the mount table, the mount tools and the file managers
    // are found (the system's own, unless a test gives its own).
    explicit VelApp(const SystemPlaces& places = SystemPlaces());
    ~VelApp() override;

    bool OnInit() override;
    // Nothing to run when another instance already runs.
    int OnRun() override;
    int OnExit() override;

    // The dispatcher: every VelEvent, on the user-interface thread.
    void OnVelEvent(VelEvent& event);

    // The long-lived objects, for the GUI tests and the start-up benchmark,
    // which look at them from outside; the program itself reaches them only
    // through the dispatcher's window adapter. A window is built by the
    // first call, as when it is first shown (null once the application has
    // exited).
    VelBoxConfiguration* GetConfiguration() const;
    VelBoxPreferences* GetPreferences() const;
    VelWakeOnLan* GetWakeOnLan() const;
    VelWakeOnLanMessage* GetWakeOnLanMessage() const;
    VelLOOKBrowser* GetLookBrowser() const { return m_lookBrowser.get(); }
    VelListDevice* GetDevices() const { return m_devices.get(); }
    VelTaskbar* GetTaskbar() const { return m_taskbar.get(); }
    VelAvahi* GetAvahi() const { return m_avahi.get(); }
    CredentialStore* GetCredentials() const { return m_credentials.get(); }
    // The mount method is known (it is asked for on a worker at start-up).
    bool IsMountMethodDecided() const;
    const SystemPlaces& Places() const { return m_places; }

private:
    void LoadIcons();
    void InitLocale();
    static void KeepUtf8Text();
    void ApplyVosselSetting(int vossel);
    // How long the exit waits for mount, unmount, open and listing jobs.
    static constexpr int WorkerWaitSeconds = 3;
    void SwitchVossel(bool on);
    HiddenWindows::Needs HiddenWindowNeeds();

    SystemPlaces m_places;
    std::unique_ptr<VelAvahi> m_avahi;
    std::unique_ptr<VelLOOKBrowser> m_lookBrowser;
    std::unique_ptr<VelTaskbar> m_taskbar;
    // The configuration window, the preferences and the Wake-on-LAN dialogs.
    std::unique_ptr<HiddenWindows> m_hidden;
    std::unique_ptr<VelListDevice> m_devices;
    std::unique_ptr<CredentialStore> m_credentials;
    std::unique_ptr<AppWindows> m_windows;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<EventDispatcher> m_dispatcher;
    std::unique_ptr<MountMethodChoice> m_mountMethod;
    wxBitmapBundle m_iconDefault;
    wxBitmapBundle m_iconBlinking;

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(VelApp);
