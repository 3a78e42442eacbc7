#pragma once

#include <wx/string.h>

#include <memory>

class wxSingleInstanceChecker;

// One running program per user and display: the toolkit's single-instance
// lock file, named after both, in the user's runtime folder
// ($XDG_RUNTIME_DIR, or the home folder without one). Held while the object
// lives. When the lock cannot be made at all (no writable folder), the
// program runs as if it were alone rather than not at all.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool AnotherIsRunning() const;

    // "Vantrel-<user>-<display>", the display's "/" made harmless.
    static wxString LockName(const wxString& user, const wxString& display);
    static wxString LockFolder();

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
};
