#pragma once

#include <wx/string.h>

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

    // The desktop's Secret Service when one answers at the first use;
    // otherwise a store that keeps passwords for this session only, with a
    // one-line diagnostic on standard error saying why.
    static std::unique_ptr<CredentialStore> CreateDefault();
};
