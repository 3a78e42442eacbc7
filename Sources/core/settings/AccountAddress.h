#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class SettingsStore;

// The address a device's saved account was last used with, and the
// addresses the user said are not the device, kept per device in the
// settings so that a record made again (after a withdrawal, at the next
// start) follows the same rule as a device that moved.
class AccountAddress
{
public:
    explicit AccountAddress(SettingsStore& settings);

    // Empty when none is recorded yet (settings of an older version).
    wxString TrustedFor(const wxString& mac) const;
    void Trust(const wxString& mac, const wxString& ip);
    // `ip` is `mac`'s trusted address, or none is recorded yet: then `ip`
    // becomes it, so that settings of an older version ask nothing.
    bool TrustOrAdopt(const wxString& mac, const wxString& ip);

    bool IsDeclined(const wxString& mac, const wxString& ip) const;
    void Decline(const wxString& mac, const wxString& ip);

    // Declined addresses kept per device at most, the newest kept.
    static constexpr size_t MaxDeclined = 8;

private:
    wxArrayString DeclinedFor(const wxString& mac) const;

    SettingsStore& m_settings;
};
