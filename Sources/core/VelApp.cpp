#include "VelApp.h"

#include "AssertReporter.h"
#include "BackgroundCredentialStore.h"
#include "EventDispatcher.h"
#include "InstallPaths.h"
#include "SettingsStore.h"
#include "SingleInstance.h"
#include "VelListDevice.h"
#include "configuration/AppWindows.h"
#include "configuration/VelBoxConfiguration.h"
#include "dialogs/VelBoxPreferences.h"
#include "dialogs/VelMessage.h"
#include "dialogs/VelWakeOnLan.h"
#include "dialogs/VelWakeOnLanMessage.h"
#include "discovery/VelAvahi.h"
#include "discovery/VelLOOKBrowser.h"
#include "discovery/VelVossel.h"
#include "tray/VelTaskbar.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sysopt.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#include <cstdio>

namespace
{
const char* const Title = ApplicationName;

// Vossel listener states shown in the preferences.
constexpr int VosselActive = 600;
constexpr int VosselInactive = 601;

// The language of the user interface, by gettext's rule: the first entry of
// LANGUAGE when it is set, otherwise the locale's language.
wxString UserLanguage()
{
    wxString preferred;
    if (wxGetEnv("LANGUAGE", &preferred) && !preferred.empty())
        return preferred.BeforeFirst(':');
    return wxUILocale::GetLanguageCanonicalName(wxUILocale::GetSystemLanguage());
}

wxIcon LoadIcon(const wxString& file)
{
    wxIcon icon;
    const wxString path = InstallPaths::IconsFolder() + file;
    if (wxFileName::FileExists(path))
    {
        wxLogNull quiet;
        icon.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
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
        m_configuration = std::make_unique<VelBoxConfiguration>(Title, m_iconDefault);
        m_preferences = std::make_unique<VelBoxPreferences>(Title, m_iconDefault);
        m_taskbar = std::make_unique<VelTaskbar>(m_iconDefault, m_iconBlinking);
        m_wakeOnLan = std::make_unique<VelWakeOnLan>(Title, m_iconDefault);
        m_wakeOnLanMessage = std::make_unique<VelWakeOnLanMessage>(m_wakeOnLan.get(), m_wakeOnLan->GetSize().GetWidth());
        m_avahi = std::make_unique<VelAvahi>();
        if (!m_avahi->start())
            new VelMessage(nullptr, _("Avahi fails. Please start again the application"));
        m_lookBrowser = std::make_unique<VelLOOKBrowser>();
        ApplyVosselSetting(settings.Config().ReadLong(SettingsEntry::Vossel, 0));

        m_configuration->Bind(wxEventTypeTag<wxCommandEvent>(DeviceListChangedType),
                              &VelBoxConfiguration::OnDeviceListChanged, m_configuration.get(),
                              DeviceListChangedId);
        m_taskbar->Bind(wxEventTypeTag<wxCommandEvent>(DeviceListChangedType), &VelTaskbar::StartBlinking,
                        m_taskbar.get(), DeviceListChangedId);
        m_windows = std::make_unique<AppWindows>(*this);
        m_dispatcher = std::make_unique<EventDispatcher>(*m_devices, *m_credentials, *m_windows);
    }
    return true;
}

int VelApp::OnRun()
{
    return m_instance && m_instance->AnotherIsRunning() ? 0 : wxApp::OnRun();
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
        m_preferences->ShowVosselStatus(VosselActive);
        m_lookBrowser->StartLooking();
        m_preferences->GetVosselButton()->SetLabel(_("Deactivate"));
    }
    else
    {
        m_preferences->ShowVosselStatus(VosselInactive);
        m_preferences->GetVosselButton()->SetLabel(_("Activate"));
    }
}

int VelApp::OnExit()
{
    // Events posted from here on (LegacyDeviceLost by StopLooking) are not
    // dispatched any more.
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
