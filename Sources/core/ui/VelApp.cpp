#include "VelApp.h"

#include "AppWindows.h"
#include "configuration/VelBoxConfiguration.h"
#include "core/AssertReporter.h"
#include "core/CredentialStore.h"
#include "core/EventDispatcher.h"
#include "core/InstallPaths.h"
#include "core/SettingsStore.h"
#include "core/VelListDevice.h"
#include "dialogs/Images.h"
#include "dialogs/VelBoxPreferences.h"
#include "dialogs/VelMessage.h"
#include "dialogs/VelWakeOnLan.h"
#include "dialogs/VelWakeOnLanMessage.h"
#include "discovery/VelAvahi.h"
#include "discovery/VelLOOKBrowser.h"
#include "discovery/VelVossel.h"
#include "tray/VelTaskbar.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sysopt.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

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

// An invalid icon when the picture is missing.
wxIcon LoadIcon(const wxString& file)
{
    wxIcon icon;
    const wxBitmap picture = Images::Load(file);
    if (picture.IsOk())
        icon.CopyFromBitmap(picture);
    return icon;
}
} // namespace

wxBEGIN_EVENT_TABLE(VelApp, wxApp)
    EVT_VEL(VelApp::OnVelEvent)
wxEND_EVENT_TABLE()

VelApp::VelApp()
{
    // The settings file is $HOME/.Vantrel whatever the executable is called.
    SetAppName(ApplicationName);
    AssertReporter::Install();
}

VelApp::~VelApp() = default;

bool VelApp::OnInit()
{
    VelEvent::OpenChannel();
    wxInitAllImageHandlers();
    LoadIcons();
    InitLocale();
    {
        SettingsStore settings;
        m_credentials = CredentialStore::CreateDefault();
        settings.MoveLegacyPasswords(*m_credentials);

        m_devices = std::make_unique<VelListDevice>();
        wxSystemOptions::SetOption("msw.window.no-clip-children", 1);
        m_configuration = std::make_unique<VelBoxConfiguration>(Title, m_iconDefault, m_devices.get());
        m_preferences = std::make_unique<VelBoxPreferences>(Title, m_iconDefault);
        m_taskbar = std::make_unique<VelTaskbar>(m_iconDefault, m_iconBlinking);
        m_wakeOnLan = std::make_unique<VelWakeOnLan>(Title, m_iconDefault);
        m_wakeOnLanMessage = std::make_unique<VelWakeOnLanMessage>(m_wakeOnLan.get(), m_wakeOnLan->GetSize().GetWidth());
        m_avahi = std::make_unique<VelAvahi>();
        if (!m_avahi->start())
            new VelMessage(nullptr, _("Avahi fails. Please start again the application"));
        m_lookBrowser = std::make_unique<VelLOOKBrowser>();
        ApplyVosselSetting(settings.Config().ReadLong(SettingsEntry::Vossel, 0));

        m_configuration->Bind(DeviceListChangedEvent, &VelBoxConfiguration::OnDeviceListChanged,
                              m_configuration.get(), DeviceListChangedId);
        m_taskbar->Bind(DeviceListChangedEvent, &VelTaskbar::StartBlinking, m_taskbar.get(), DeviceListChangedId);
        AppWindows::Windows windows;
        windows.configuration = m_configuration.get();
        windows.preferences = m_preferences.get();
        windows.taskbar = m_taskbar.get();
        windows.wakeOnLan = m_wakeOnLan.get();
        windows.wakeOnLanMessage = m_wakeOnLanMessage.get();
        m_windows = std::make_unique<AppWindows>(windows, [this] { ExitMainLoop(); });
        EventDispatcher::Services services;
        services.forgetLegacyDevice = [this](const wxString& mac) { m_lookBrowser->Forget(mac); };
        m_dispatcher = std::make_unique<EventDispatcher>(*m_devices, *m_credentials, *m_windows, services);
    }
    return true;
}

void VelApp::LoadIcons()
{
    m_iconDefault = LoadIcon("StatusItemDefault.png");
    m_iconBlinking = LoadIcon("StatusItemBlinking.png");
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
    auto translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(UserLanguage());
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(InstallPaths::CatalogFolder());
    translations->AddStdCatalog();
    translations->AddCatalog("internat");
}

void VelApp::ApplyVosselSetting(int vossel)
{
    const bool enabled = vossel != 0;
    m_preferences->SetVosselEnabled(enabled);
    if (enabled)
    {
        m_preferences->ShowVosselStatus(VelVossel::Listening);
        m_lookBrowser->StartLooking();
        m_preferences->GetVosselButton()->SetLabel(_("Deactivate"));
    }
    else
    {
        m_preferences->ShowVosselStatus(VelVossel::Off);
        m_preferences->GetVosselButton()->SetLabel(_("Activate"));
    }
}

int VelApp::OnExit()
{
    // Results of jobs still running, and the LegacyDeviceLost events of
    // StopLooking, are dropped from here on: nothing is queued into an
    // application being torn down.
    VelEvent::CloseChannel();
    m_dispatcher.reset();
    m_windows.reset();
    // StopLooking joins the Vossel receiver, which ends only on request.
    VelVossel::Instance().RequestStop(true);
    if (m_lookBrowser)
        m_lookBrowser->StopLooking();
    m_lookBrowser.reset();
    if (m_avahi)
        m_avahi->quit();
    m_avahi.reset();
    m_devices.reset();
    m_wakeOnLanMessage.reset();
    m_wakeOnLan.reset();
    m_taskbar.reset();
    m_preferences.reset();
    m_configuration.reset();
    m_credentials.reset();
    return wxApp::OnExit();
}

void VelApp::OnVelEvent(VelEvent& event)
{
    if (m_dispatcher)
        m_dispatcher->Dispatch(event);
}
