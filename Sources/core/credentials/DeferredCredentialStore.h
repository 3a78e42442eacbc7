#pragma once

#include "core/credentials/CredentialStore.h"

// Connects to the desktop's Secret Service only when a password is first
// stored or looked up, so that start-up does not wait on the session bus.
// Without a Secret Service it keeps passwords for the session only and says
// why, once, on standard error.
class DeferredCredentialStore : public CredentialStore
{
public:
    bool Store(const wxString& mac, const wxString& user, const wxString& password) override;
    bool Lookup(const wxString& mac, const wxString& user, wxString& password) override;
    bool Erase(const wxString& mac, const wxString& user) override;
    bool IsPersistent() const override;

private:
    CredentialStore& Resolved() const;

    mutable std::unique_ptr<CredentialStore> m_store;
};
