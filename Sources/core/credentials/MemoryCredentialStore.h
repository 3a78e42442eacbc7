/*
 * Declares the session-only store: passwords live in a map for the object's life, and IsPersistent
 * is always false.
 */
#pragma once

#include "core/credentials/CredentialStore.h"

#include <map>
#include <utility>

// Passwords kept in memory for the running session only.
class MemoryCredentialStore : public CredentialStore
{
public:
    bool Store(const wxString& mac, const wxString& user, const wxString& password) override;
    bool Lookup(const wxString& mac, const wxString& user, wxString& password) override;
    bool Erase(const wxString& mac, const wxString& user) override;
    // False here means the base Keep never calls `kept`.
    bool IsPersistent() const override { return false; }

private:
    std::map<std::pair<wxString, wxString>, wxString> m_passwords;
};
