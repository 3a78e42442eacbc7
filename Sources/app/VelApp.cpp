#include "app/VelApp.h"

#include "app/AppWindows.h"
#include "core/notices/DesktopNotices.h"
#include "app/EarlyTermination.h"
#include "app/HiddenWindows.h"
#include "ui/configuration/VelBoxConfiguration.h"
#include "core/engine/RemoteCommands.h"
#include "core/base/AssertReporter.h"
#include "app/Catalogue.h"
#include "core/bus/ApplicationService.h"
#include "core/notices/DesktopNotifier.h"
#include "core/wake/MagicPacket.h"
#include "core/base/GioTypes.h"
#include "core/credentials/BackgroundCredentialStore.h"
#include "core/credentials/CredentialStore.h"
#include "core/engine/EventDispatcher.h"
#include "core/model/IconNames.h"
#include "core/base/HelperProcess.h"
#include "core/base/InstallPaths.h"
#include "core/base/WorkerThread.h"
#include "core/settings/SettingsStore.h"
#include "core/engine/MountMethodChoice.h"
#include "core/engine/SingleInstance.h"
#include "core/engine/SystemChangeWatch.h"
#include "core/model/VelListDevice.h"
#include "core/volumes/GioVolumes.h"
#include "core/volumes/VolumeJobs.h"
#include "ui/controls/Images.h"
#include "ui/controls/VelMessage.h"
#include "core/discovery/VelAvahi.h"
#include "core/discovery/VelLOOKBrowser.h"
#include "core/discovery/VelVossel.h"
#include "ui/tray/VelTaskbar.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/sysopt.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>

namespace
{
const char* const Title = ApplicationName;
// How often commands of the command line that wait are taken up again.
constexpr int RecheckMs = 500;
} // namespace

wxBEGIN_EVENT_TABLE(VelApp, wxApp)
    EVT_VEL(VelApp::OnVelEvent)
wxEND_EVENT_TABLE()

VelApp::VelApp() : VelApp(SystemPlaces(), Services())
{
}

VelApp::VelApp(const SystemPlaces& places, const Services& services) : m_places(places), m_services(services)
{
    // The settings file is $HOME/.Vantrel whatever the executable is called.
    SetAppName(ApplicationName);
    AssertReporter::Install();
}

VelApp::~VelApp() = default;

bool VelApp::OnInit()
{
    // Before any thread of ours starts (the keyring's, the mount method's).
    GioTypes::MakeReady();
    VelEvent::OpenChannel();
    if (AnotherRunsHere())
        return true;
    wxInitAllImageHandlers();
    LoadIcons();
    Catalogue::Load();
    {
        SettingsStore settings;
        m_credentials = std::make_unique<BackgroundCredentialStore>();
        settings.MoveLegacyPasswords(*m_credentials);

        m_devices = std::make_unique<VelListDevice>();
        wxSystemOptions::SetOption("msw.window.no-clip-children", 1);
        m_hidden = std::make_unique<HiddenWindows>(HiddenWindowNeeds());
        HiddenWindows* hidden = m_hidden.get();
        m_taskbar = std::make_unique<VelTaskbar>(
            m_iconDefault, m_iconBlinking, *m_devices,
            [hidden](const wxString& mac) { hidden->Configuration().ShowDeviceVolumes(mac); }, m_places,
            m_services.webBrowser);
        m_avahi = std::make_unique<VelAvahi>();
        if (!m_avahi->start())
            new VelMessage(nullptr, _("Avahi fails. Please start again the application"));
        m_lookBrowser = std::make_unique<VelLOOKBrowser>();
        ApplyVosselSetting(settings.Config().ReadLong(SettingsEntry::Vossel, 0));
        m_mountMethod = std::make_unique<MountMethodChoice>(&GioVolumes::CanMount);
        m_mountMethod->Start(settings.Config().Read(SettingsEntry::MountMethod, "auto"));

        m_taskbar->Bind(DeviceListChangedEvent, &VelTaskbar::StartBlinking, m_taskbar.get(), DeviceListChangedId);
        m_notifier = std::make_unique<DesktopNotifier>();
        // Without a notification server, a question about a device's
        // address shows in a message of the configuration window.
        m_notices = std::make_unique<DesktopNotices>(*m_notifier, *m_devices,
                                                     [this](const wxString& text) { m_windows->ShowMessage(text); });
        m_taskbar->SetShownReport([this](bool shown) { OnIconShown(shown); });
        AppWindows::Windows windows;
        windows.hidden = m_hidden.get();
        windows.taskbar = m_taskbar.get();
        m_windows = std::make_unique<AppWindows>(windows, [this] { ExitMainLoop(); });
        EventDispatcher::Services services;
        services.forgetLegacyDevice = [this](const wxString& mac) { m_lookBrowser->Forget(mac); };
        services.sendLookRequest = [this] { m_lookBrowser->SendLookRequest(); };
        services.volumeOutcome = [this](const VolumeOutcome& outcome) {
            m_notices->VolumeEnded(outcome);
            if (m_remote)
                m_remote->Outcome(outcome);
        };
        services.deviceAnnounced = [this](const wxString& mac) { m_notices->DeviceFound(mac); };
        services.askAboutAddress = [this](const AddressQuestion& question) { m_notices->AskAboutAddress(question); };
        services.places = m_places;
        m_dispatcher = std::make_unique<EventDispatcher>(*m_devices, *m_credentials, *m_windows, services);
        // A resume or a network change: devices, volumes and mounts are
        // looked at again.
        m_systemChanges = std::make_unique<SystemChangeWatch>();
    }
    // The session ends the program with SIGTERM at logout: it quits as from
    // its menu, so that threads are joined, nothing is left half-written and
    // the exit status is 0. The toolkit runs the handler in the main loop,
    // not in the signal's context.
    SetSignalHandler(SIGTERM, [](int) { VelEvent::QuitRequest().Post(); });
    if (EarlyTermination::Caught())
        VelEvent::QuitRequest().Post();
    AttachService();
    return true;
}

void VelApp::SetStart(CommandRequest::Action mode, std::unique_ptr<ApplicationService> service)
{
    m_startMode = mode;
    m_service = std::move(service);
}

// Without a session bus, one program per user and display is kept by a lock
// file; the second start can only say that the first runs.
bool VelApp::AnotherRunsHere()
{
    if (m_service)
        return false;
    m_instance = std::make_unique<SingleInstance>();
    if (!m_instance->AnotherIsRunning())
        return false;
    std::puts("Vantrel is already running on this display.");
    std::fputs("Vantrel: without a session bus the running Vantrel cannot be brought forward; open it from its "
               "icon.\n",
               stderr);
    return true;
}

void VelApp::AttachService()
{
    if (!m_service)
        return;
    RemoteCommands::Services services;
    services.wake = [](const wxString& mac) {
        return MagicPacket::SendMagicPacket(mac.utf8_string(), "255.255.255.255");
    };
    services.storedMac = [](const wxString& name) { return SettingsStore().MacForStoredName(name); };
    m_remote = std::make_unique<RemoteCommands>(*m_devices, services, RemoteCommands::Clock::now());
    m_recheckTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &VelApp::OnRecheckTimer, this, m_recheckTimer.GetId());
    ApplicationService::Handlers handlers;
    handlers.activate = [] { VelEvent::ShowConfiguration().Post(); };
    handlers.activateAction = [this](const wxString& action) { return ActivateAction(action); };
    handlers.run = [this](const CommandRequest& request, ApplicationService::Answer answer) {
        RunCommand(request, std::move(answer));
    };
    m_service->Attach(std::move(handlers));
}

// The tray menu's commands, by the names the desktop may call them.
bool VelApp::ActivateAction(const wxString& action)
{
    if (action == "configuration")
        VelEvent::ShowConfiguration().Post();
    else if (action == "preferences")
        VelEvent::ShowPreferences().Post();
    else if (action == "wake-up")
        VelEvent::ShowWakeOnLan().Post();
    else if (action == "quit")
        VelEvent::QuitRequest().Post();
    else
        return false;
    return true;
}

void VelApp::RunCommand(const CommandRequest& request, std::function<void(const CommandReply&)> answer)
{
    m_remote->Run(request, std::move(answer), RemoteCommands::Clock::now());
    if (m_remote->HasPending() && !m_recheckTimer.IsRunning())
        m_recheckTimer.Start(RecheckMs);
}

void VelApp::OnRecheckTimer(wxTimerEvent&)
{
    m_remote->Recheck(RemoteCommands::Clock::now());
    if (!m_remote->HasPending())
        m_recheckTimer.Stop();
}

// With no tray to show the icon, the window is the program's only face: it
// gets a menu of its own, and a user's start shows it at once. A login start
// shows nothing and says once that the program runs.
void VelApp::OnIconShown(bool shown)
{
    m_notices->SetIconShown(shown);
    const bool first = !m_iconDecided;
    m_iconDecided = true;
    if (shown || !m_startMode)
        return;
    m_hidden->Configuration().OfferProgramMenu();
    if (!first)
        return;
    if (m_startMode == CommandRequest::Action::Start)
        VelEvent::ShowConfiguration().Post();
    else if (m_startMode == CommandRequest::Action::LoginStart)
        m_notices->ProgramRuns();
}

int VelApp::OnRun()
{
    return m_instance && m_instance->AnotherIsRunning() ? 0 : wxApp::OnRun();
}

HiddenWindows::Needs VelApp::HiddenWindowNeeds()
{
    HiddenWindows::Needs needs;
    needs.title = Title;
    needs.icon = m_iconDefault;
    needs.devices = m_devices.get();
    needs.credentials = m_credentials.get();
    needs.places = m_places;
    needs.webBrowser = m_services.webBrowser;
    needs.wakeDestination = m_services.wakeDestination;
    needs.switchVossel = [this](bool on) { SwitchVossel(on); };
    needs.connectConfiguration = [](VelBoxConfiguration& window) {
        window.Bind(DeviceListChangedEvent, &VelBoxConfiguration::OnDeviceListChanged, &window, DeviceListChangedId);
    };
    return needs;
}

VelBoxConfiguration* VelApp::GetConfiguration() const
{
    return m_hidden ? &m_hidden->Configuration() : nullptr;
}

VelBoxPreferences* VelApp::GetPreferences() const
{
    return m_hidden ? &m_hidden->Preferences() : nullptr;
}

VelWakeOnLan* VelApp::GetWakeOnLan() const
{
    return m_hidden ? &m_hidden->WakeOnLan() : nullptr;
}

VelWakeOnLanMessage* VelApp::GetWakeOnLanMessage() const
{
    if (!m_hidden)
        return nullptr;
    m_hidden->WakeOnLan();
    return m_hidden->ExistingWakeOnLanMessage();
}

bool VelApp::IsMountMethodDecided() const
{
    return m_mountMethod && m_mountMethod->IsDecided();
}

// Legacy discovery, and with it the Vossel receiver.
void VelApp::SwitchVossel(bool on)
{
    if (on)
    {
        m_lookBrowser->StartLooking();
        return;
    }
    VelVossel::Instance().RequestStop(true);
    m_lookBrowser->StopLooking();
}

void VelApp::LoadIcons()
{
    m_iconDefault = Images::Load(wxString(IconNames::TrayDefault) + ".png");
    m_iconBlinking = Images::Load(wxString(IconNames::TrayBlinking) + ".png");
}

void VelApp::ApplyVosselSetting(int vossel)
{
    const bool enabled = vossel != 0;
    m_hidden->SetVosselEnabled(enabled);
    m_hidden->ShowVosselStatus(enabled ? VelVossel::Listening : VelVossel::Off);
    if (enabled)
        m_lookBrowser->StartLooking();
}

int VelApp::OnExit()
{
    // Results of jobs still running, and the LegacyDeviceLost events of
    // StopLooking, are dropped from here on: nothing is queued into an
    // application being torn down.
    VelEvent::CloseChannel();
    // Calls on volumes' folders end at once, their helpers left behind.
    HelperProcess::StopAll();
    m_systemChanges.reset();
    // Commands still waiting are answered with a failure, and the bus name
    // goes before anything it reaches.
    m_recheckTimer.Stop();
    m_remote.reset();
    m_service.reset();
    m_dispatcher.reset();
    m_windows.reset();
    // Jobs still running get a moment to end before what they use goes;
    // one that waits on a gone server is left to end with the process.
    const auto deadline = std::chrono::steady_clock::now() + WorkerWait;
    if (VolumeJobs::Method() == MountMethod::Gio)
        GioVolumes::StopWatching(WorkerWait);
    WorkerThread::WaitForAll(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::max(deadline - std::chrono::steady_clock::now(),
                                                                       std::chrono::steady_clock::duration::zero())));
    // StopLooking joins the Vossel receiver, which ends only on request.
    VelVossel::Instance().RequestStop(true);
    if (m_lookBrowser)
        m_lookBrowser->StopLooking();
    m_lookBrowser.reset();
    if (m_avahi)
        m_avahi->quit();
    m_avahi.reset();
    m_devices.reset();
    if (m_hidden)
        m_hidden->DestroyWakeOnLan();
    m_taskbar.reset();
    m_hidden.reset();
    m_credentials.reset();
    m_notices.reset();
    m_notifier.reset();
    return wxApp::OnExit();
}

void VelApp::OnVelEvent(VelEvent& event)
{
    if (!m_dispatcher)
        return;
    if (event.Kind == MountMethodDecided)
    {
        for (const std::unique_ptr<VelEvent>& held : m_mountMethod->Decide(event))
            m_dispatcher->Dispatch(*held);
    }
    else if (!m_mountMethod->Hold(event))
    {
        m_dispatcher->Dispatch(event);
    }
    if (m_remote && m_remote->HasPending())
        m_remote->Recheck(RemoteCommands::Clock::now());
    // Devices and their share lists change only through these events; the
    // tray icon's exported menu follows them.
    m_taskbar->DevicesMayHaveChanged();
}
