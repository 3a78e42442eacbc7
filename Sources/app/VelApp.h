#pragma once

#include "app/HiddenWindows.h"
#include "core/command/CommandReply.h"
#include "core/command/CommandRequest.h"
#include "core/model/VelEvent.h"
#include "core/volumes/SystemPlaces.h"
#include "core/wake/WakeDestination.h"

#include <wx/app.h>
#include <wx/bmpbndl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppWindows;
class ApplicationService;
class DesktopNotices;
class DesktopNotifier;
class RemoteCommands;
class CredentialStore;
class EventDispatcher;
class MountMethodChoice;
class SingleInstance;
class SystemChangeWatch;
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
    // What the windows set going outside the program: the desktop's own,
    // unless a test gives its own.
    struct Services
    {
        // Opens a web address (a device's page, a volume over HTTP).
        std::function<void(const wxString& address)> webBrowser = [](const wxString& address) {
            wxLaunchDefaultBrowser(address);
        };
        WakeDestination wakeDestination;
    };

    // With the system's places and the desktop's services.
    VelApp();
    // `places`: where the mount table, the mount tools and the file managers
    // are found; a test gives its own, and services of its own.
    VelApp(const SystemPlaces& places, const Services& services);
    ~VelApp() override;

    // How this start came about (by the user, at login, in the background
    // for the command line) and the program's name on the session bus,
    // claimed already (null without a session bus: the single-instance
    // lock stands in for it). Set before the toolkit starts.
    void SetStart(CommandRequest::Action mode, std::unique_ptr<ApplicationService> service);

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
    // The second start without a session bus.
    bool AnotherRunsHere();
    void AttachService();
    bool ActivateAction(const wxString& action);
    void RunCommand(const CommandRequest& request, std::function<void(const CommandReply&)> answer);
    void OnRecheckTimer(wxTimerEvent& event);
    // Whether a tray shows the icon, once decided and whenever that changes.
    void OnIconShown(bool shown);
    void ApplyVosselSetting(int vossel);
    // How long the exit waits, in all, for mount, unmount, open and listing
    // jobs: the program ends within 3 s whatever its mounts do.
    static constexpr std::chrono::milliseconds WorkerWait{2000};
    void SwitchVossel(bool on);
    HiddenWindows::Needs HiddenWindowNeeds();

    SystemPlaces m_places;
    Services m_services;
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
    std::unique_ptr<SystemChangeWatch> m_systemChanges;
    // Unset where the application is built without a start of its own (the
    // GUI tests): it then neither shows nor offers anything by itself.
    std::optional<CommandRequest::Action> m_startMode;
    std::unique_ptr<ApplicationService> m_service;
    std::unique_ptr<RemoteCommands> m_remote;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<DesktopNotices> m_notices;
    wxTimer m_recheckTimer;
    bool m_iconDecided = false;
    wxBitmapBundle m_iconDefault;
    wxBitmapBundle m_iconBlinking;

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(VelApp);
