/*
 * Supplies the default store, and forms of WhenLookedUp and Keep that answer on the caller's
 * thread before returning.
 */
#include "core/credentials/CredentialStore.h"

#include "core/credentials/DeferredCredentialStore.h"

std::unique_ptr<CredentialStore> CredentialStore::CreateDefault()
{
    return std::make_unique<DeferredCredentialStore>();
}

void CredentialStore::WhenLookedUp(const wxString& mac, const wxString& user, LookupReady ready)
{
    wxString password;
    const bool found = Lookup(mac, user, password);
    ready(found, password);
}

void CredentialStore::Keep(const wxString& mac, const wxString& user, const wxString& password,
                           std::function<void()> kept)
{
    // An empty password skips Store, but `kept` still needs IsPersistent to be true, so a
    // session-only store never calls it.
    if ((password.empty() || Store(mac, user, password)) && IsPersistent())
        kept();
}
