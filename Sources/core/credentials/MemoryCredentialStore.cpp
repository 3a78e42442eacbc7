/*
 * Keeps passwords in a map keyed by the exact MAC and user strings, so a MAC address written
 * differently is another account.
 */
#include "core/credentials/MemoryCredentialStore.h"

bool MemoryCredentialStore::Store(const wxString& mac, const wxString& user, const wxString& password)
{
    m_passwords[{mac, user}] = password;
    return true;
}

bool MemoryCredentialStore::Lookup(const wxString& mac, const wxString& user, wxString& password)
{
    const auto found = m_passwords.find({mac, user});
    if (found == m_passwords.end())
        return false;
    password = found->second;
    return true;
}

bool MemoryCredentialStore::Erase(const wxString& mac, const wxString& user)
{
    // Erasing an absent account is no error: nothing is stored afterwards either way.
    m_passwords.erase({mac, user});
    return true;
}
