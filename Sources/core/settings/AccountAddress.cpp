/*
 * Keeps two entries per device under SettingsStore::DeviceKey: one trusted address, and a
 * comma-separated list of declined addresses. Trusting an address also takes it off the declined
 * list. Declining keeps at most MaxDeclined addresses, dropping the earliest first.
 */
#include "core/settings/AccountAddress.h"

#include "core/settings/SettingsStore.h"

#include <wx/tokenzr.h>

AccountAddress::AccountAddress(SettingsStore& settings) : m_settings(settings)
{
}

wxString AccountAddress::TrustedFor(const wxString& mac) const
{
    return m_settings.Config().Read(SettingsStore::DeviceKey(mac, SettingsEntry::AccountAddress), wxString());
}

void AccountAddress::Trust(const wxString& mac, const wxString& ip)
{
    m_settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::AccountAddress), ip);
    wxArrayString declined = DeclinedFor(mac);
    if (declined.Index(ip) == wxNOT_FOUND)
        return;
    declined.Remove(ip);
    m_settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::DeclinedAddresses),
                              wxJoin(declined, ','));
}

bool AccountAddress::TrustOrAdopt(const wxString& mac, const wxString& ip)
{
    const wxString trusted = TrustedFor(mac);
    // Only a device with nothing recorded adopts `ip`; a recorded address is just compared and
    // stays as it is.
    if (!trusted.empty())
        return trusted == ip;
    Trust(mac, ip);
    return true;
}

bool AccountAddress::IsDeclined(const wxString& mac, const wxString& ip) const
{
    return DeclinedFor(mac).Index(ip) != wxNOT_FOUND;
}

void AccountAddress::Decline(const wxString& mac, const wxString& ip)
{
    wxArrayString declined = DeclinedFor(mac);
    if (declined.Index(ip) != wxNOT_FOUND)
        return;
    declined.Add(ip);
    // With eight addresses kept, declining a ninth removes the first, which is the earliest
    // declined.
    while (declined.size() > MaxDeclined)
        declined.RemoveAt(0);
    m_settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::DeclinedAddresses),
                              wxJoin(declined, ','));
}

wxArrayString AccountAddress::DeclinedFor(const wxString& mac) const
{
    const wxString stored =
        m_settings.Config().Read(SettingsStore::DeviceKey(mac, SettingsEntry::DeclinedAddresses), wxString());
    // wxTOKEN_STRTOK skips empty tokens, so an empty or missing entry gives an empty list.
    return wxStringTokenize(stored, ",", wxTOKEN_STRTOK);
}
