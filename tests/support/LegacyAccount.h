#pragma once

#include "core/settings/SettingsStore.h"

#include <wx/string.h>

// Writes an account the way older versions did, its password in the
// settings file.
inline void WriteLegacyAccount(const wxString& mac, const wxString& user, const wxString& password)
{
    SettingsStore settings;
    settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::Username), user);
    settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::Password), password);
}
