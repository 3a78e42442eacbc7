#pragma once

#include "core/credentials/CredentialStore.h"

// Passwords kept by the desktop's Secret Service (GNOME Keyring, KWallet...)
// through libsecret, one item per device MAC address and user name.
class SecretServiceCredentialStore : public CredentialStore
{
public:
    // Null, with the reason in `why`, when no Secret Service answers on the
    // session bus.
    static std::unique_ptr<SecretServiceCredentialStore> Connect(wxString& why);

    bool Store(const wxString& mac, const wxString& user, const wxString& password) override;
    bool Lookup(const wxString& mac, const wxString& user, wxString& password) override;
    bool Erase(const wxString& mac, const wxString& user) override;
    bool IsPersistent() const override { return true; }

private:
    SecretServiceCredentialStore() = default;
};
