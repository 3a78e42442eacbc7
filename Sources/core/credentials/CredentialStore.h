#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

// Where remembered account passwords live, keyed by the device's MAC
// address and the account's user name. Never the settings file.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // False when the password could not be stored.
    virtual bool Store(const wxString& mac, const wxString& user, const wxString& password) = 0;
    // False when no password is stored for that account.
    virtual bool Lookup(const wxString& mac, const wxString& user, wxString& password) = 0;
    // Forgets the account's password; true when nothing is stored afterwards.
    virtual bool Erase(const wxString& mac, const wxString& user) = 0;
    // Whether stored passwords outlive the running program.
    virtual bool IsPersistent() const = 0;

    // Calls `ready` on the user-interface thread with the account's password
    // (found false when none is stored) once it is known. This store answers
    // at once; a store that asks a slow keyring answers later.
    using LookupReady = std::function<void(bool found, const wxString& password)>;
    virtual void WhenLookedUp(const wxString& mac, const wxString& user, LookupReady ready);

    // Keeps a password for good, as the move of an older settings file's
    // passwords needs: `kept` runs on the user-interface thread once the
    // store confirmed it, never when the store lasts for the session only.
    // An empty password needs no storing, only a store that outlives the
    // program. This store answers at once.
    virtual void Keep(const wxString& mac, const wxString& user, const wxString& password,
                      std::function<void()> kept);

    // The desktop's Secret Service when one answers at the first use;
    // otherwise a store that keeps passwords for this session only, with a
    // one-line diagnostic on standard error saying why.
    static std::unique_ptr<CredentialStore> CreateDefault();
};
