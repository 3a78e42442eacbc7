/*
 * Tells whether another copy already runs for the same user and display, using a lock file named
 * after both. If the lock cannot be created, the check answers false.
 */
#include "core/engine/SingleInstance.h"

#include "core/settings/SettingsStore.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

SingleInstance::SingleInstance() : m_checker(std::make_unique<wxSingleInstanceChecker>())
{
    wxString display;
    wxGetEnv("DISPLAY", &display);
    // A lock that cannot be made is reported by the toolkit as an error box;
    // the program simply goes on.
    wxLogNull quiet;
    if (!m_checker->Create(LockName(wxGetUserId(), display), LockFolder()))
        m_checker.reset();
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AnotherIsRunning() const
{
    return m_checker && m_checker->IsAnotherRunning();
}

wxString SingleInstance::LockName(const wxString& user, const wxString& display)
{
    wxString name = wxString(ApplicationName) + "-" + user + "-" + display;
    // Slashes would make the name a path; for user "u" and display ":0" the name is
    // ApplicationName-u-:0.
    name.Replace("/", "_");
    return name;
}

wxString SingleInstance::LockFolder()
{
    wxString runtime;
    if (wxGetEnv("XDG_RUNTIME_DIR", &runtime) && !runtime.empty() && wxFileName::DirExists(runtime))
        return runtime;
    // The home folder serves when no usable runtime folder is set.
    return wxGetHomeDir();
}
