/*
 * Forwards each call to a store chosen at the first call of any kind: a Secret Service connection
 * if one answers, else an in-memory store. The choice is kept for the object's life.
 */
#include "core/credentials/DeferredCredentialStore.h"

#include "core/credentials/MemoryCredentialStore.h"
#include "core/credentials/SecretServiceCredentialStore.h"

#include <cstdio>

CredentialStore& DeferredCredentialStore::Resolved() const
{
    if (m_store)
        return *m_store;
    // Reached only on the first call. A failed connection still sets m_store, to the memory store,
    // so the diagnostic is printed once.
    wxString why;
    m_store = SecretServiceCredentialStore::Connect(why);
    if (!m_store)
    {
        std::fprintf(stderr, "No Secret Service (%s): remembered passwords last for this session only.\n",
                     static_cast<const char*>(why.utf8_str()));
        m_store = std::make_unique<MemoryCredentialStore>();
    }
    return *m_store;
}

bool DeferredCredentialStore::Store(const wxString& mac, const wxString& user, const wxString& password)
{
    return Resolved().Store(mac, user, password);
}

bool DeferredCredentialStore::Lookup(const wxString& mac, const wxString& user, wxString& password)
{
    return Resolved().Lookup(mac, user, password);
}

bool DeferredCredentialStore::Erase(const wxString& mac, const wxString& user)
{
    return Resolved().Erase(mac, user);
}

// Even this const query may connect, which is why m_store is mutable.
bool DeferredCredentialStore::IsPersistent() const
{
    return Resolved().IsPersistent();
}
