#include "app/VelApp.h"

#include "app/AppWindows.h"
#include "app/HiddenWindows.h"
#include "configuration/VelBoxConfiguration.h"
#include "core/base/AssertReporter.h"
#include "core/credentials/BackgroundCredentialStore.h"
#include "core/credentials/CredentialStore.h"
#include "core/app/EventDispatcher.h"
#include "core/model/IconNames.h"
#include "core/base/InstallPaths.h"
#include "core/base/WorkerThread.h"
#include "core/settings/SettingsStore.h"
#include "core/app/MountMethodChoice.h"
#include "core/app/SingleInstance.h"
#include "core/model/VelListDevice.h"
#include "core/volumes/GioVolumes.h"
#include "core/volumes/VolumeJobs.h"
#include "dialogs/Images.h"
#include "dialogs/VelMessage.h"
#include "discovery/VelAvahi.h"
#include "discovery/VelLOOKBrowser.h"
#include "discovery/VelVossel.h"
#include "tray/VelTaskbar.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/sysopt.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <langinfo.h>

namespace
{
const char* const Title = ApplicationName;

// The language of the user interface, by gettext's rule: the first entry of
// LANGUAGE when it is set, otherwise the locale's language.
wxString UserLanguage()
{
    wxString preferred;
    if (wxGetEnv("LANGUAGE", &preferred) && !preferred.empty())
        return preferred.BeforeFirst(':');
    return wxUILocale::GetLanguageCanonicalName(wxUILocale::GetSystemLanguage());
}
} // namespace

wxBEGIN_EVENT_TABLE(VelApp, wxApp)
    EVT_VEL(VelApp::OnVelEvent)
wxEND_EVENT_TABLE()

VelApp::VelApp(const SystemPlaces& places) : m_places(places)
{
    // The settings file is $HOME/.Vantrel whatever the executable is called.
    SetAppName(ApplicationName);
    AssertReporter::Install();
}

VelApp::~VelApp() = default;

bool VelApp::OnInit()
{
    VelEvent::OpenChannel();
    m_instance = std::make_unique<SingleInstance>();
    if (m_instance->AnotherIsRunning())
    {
        std::puts("Vantrel is already running on this display.");
        return true;
    }
    wxInitAllImageHandlers();
    LoadIcons();
    InitLocale();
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
            [hidden](const wxString& address) { hidden->Configuration().ShowDeviceVolumes(address); }, m_places);
        m_avahi = std::make_unique<VelAvahi>();
        if (!m_avahi->start())
            new VelMessage(nullptr, _("Avahi fails. Please start again the application"));
        m_lookBrowser = std::make_unique<VelLOOKBrowser>();
        ApplyVosselSetting(settings.Config().ReadLong(SettingsEntry::Vossel, 0));
        m_mountMethod = std::make_unique<MountMethodChoice>(&GioVolumes::CanMount);
        m_mountMethod->Start(settings.Config().Read(SettingsEntry::MountMethod, "auto"));

        m_taskbar->Bind(DeviceListChangedEvent, &VelTaskbar::StartBlinking, m_taskbar.get(), DeviceListChangedId);
        AppWindows::Windows windows;
        windows.hidden = m_hidden.get();
        windows.taskbar = m_taskbar.get();
        m_windows = std::make_unique<AppWindows>(windows, [this] { ExitMainLoop(); });
        EventDispatcher::Services services;
        services.forgetLegacyDevice = [this](const wxString& mac) { m_lookBrowser->Forget(mac); };
        services.places = m_places;
        m_dispatcher = std::make_unique<EventDispatcher>(*m_devices, *m_credentials, *m_windows, services);
    }
    // The session ends the program with SIGTERM at logout: it quits as from
    // its menu, so that threads are joined, nothing is left half-written and
    // the exit status is 0. The toolkit runs the handler in the main loop,
    // not in the signal's context.
    SetSignalHandler(SIGTERM, [](int) { VelEvent::QuitRequest().Post(); });
    return true;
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

void VelApp::InitLocale()
{
    // The user's locale as the desktop set it, and the translations for the
    // language the environment asks for. Naming that language up front spares
    // the toolkit a scan of every installed language at start-up. Without
    // the system's locale data, or without a catalogue, the texts simply stay
    // as written; the toolkit's warnings about that would pop up as message
    // boxes, so they are silenced.
    wxLogNull quiet;
    wxUILocale::UseDefault();
    KeepUtf8Text();
    auto translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(UserLanguage());
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(InstallPaths::CatalogFolder());
    translations->AddStdCatalog();
    translations->AddCatalog("internat");
}

// The program's texts are written in UTF-8 ("…", "’") and turned into
// wide strings through the C library's character type. When the user's
// locale is missing (or is not UTF-8) that type is ASCII, and every text with
// such a character would come out empty; the character type then falls back
// to C.UTF-8, which every current system has.
void VelApp::KeepUtf8Text()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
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
    m_dispatcher.reset();
    m_windows.reset();
    // Jobs still running get a moment to end before what they use goes.
    if (VolumeJobs::Method() == MountMethod::Gio)
        GioVolumes::StopWatching(WorkerWaitSeconds);
    WorkerThread::WaitForAll(WorkerWaitSeconds);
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
    // Devices and their share lists change only through these events; the
    // tray icon's exported menu follows them.
    m_taskbar->DevicesMayHaveChanged();
}
