#include "SettingsStore.h"

#include "CredentialStore.h"
#include "PathComponent.h"
#include "VelListDevice.h"
#include "discovery/DeviceModels.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <sys/stat.h>

namespace
{
constexpr mode_t OwnerOnly = 0600;
} // namespace

wxString SettingsStore::DefaultPath()
{
    return wxGetHomeDir() + "/." + ApplicationName;
}

SettingsStore::SettingsStore() : SettingsStore(DefaultPath())
{
}

SettingsStore::SettingsStore(const wxString& path) : m_path(path)
{
    // A damaged file is read as far as it goes; the toolkit's complaints
    // about it would pop up as error dialogs, so they are silenced.
    wxLogNull quiet;
    m_config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
    m_config->SetUmask(0077);
}

SettingsStore::~SettingsStore()
{
    Save();
}

void SettingsStore::Save()
{
    {
        wxLogNull quiet;
        m_config->Flush();
    }
    KeepOwnerOnly();
}

// The toolkit creates new files through the umask set above, but rewrites an
// existing file with the mode it had, so a file left readable by others (by an
// older version, or by hand) is tightened here.
void SettingsStore::KeepOwnerOnly() const
{
    struct stat info;
    const wxCharBuffer path = m_path.fn_str();
    if (::stat(path.data(), &info) == 0 && (info.st_mode & 07777) != OwnerOnly)
        ::chmod(path.data(), OwnerOnly);
}

wxString SettingsStore::DeviceKey(const wxString& mac, const wxString& entry)
{
    return "/" + PathComponent::Escaped(mac) + "/" + entry;
}

wxString SettingsStore::ShareProtocolKey(const wxString& mac, const wxString& share)
{
    return DeviceKey(mac, PathComponent::Escaped(share));
}

wxString SettingsStore::AutoMountKey(const wxString& mac, const wxString& share)
{
    return DeviceKey(mac, PathComponent::Escaped(share) + "/automountstr");
}

template <typename Visit> void SettingsStore::ForEachDeviceGroup(Visit visit)
{
    m_config->SetPath("/");
    wxString group;
    long cookie = 0;
    for (bool more = m_config->GetFirstGroup(group, cookie); more;
         more = m_config->GetNextGroup(group, cookie))
    {
        if (!visit(group))
            break;
    }
}

wxString SettingsStore::MacForStoredName(const wxString& name)
{
    wxString found = name;
    ForEachDeviceGroup([&](const wxString& mac) {
        if (!m_config->Read(DeviceKey(mac, SettingsEntry::Name), wxString()).IsSameAs(name, false))
            return true;
        found = mac;
        return false;
    });
    return found;
}

wxArrayString SettingsStore::StoredWakeableDevices(const VelListDevice& devices)
{
    wxArrayString result;
    ForEachDeviceGroup([&](const wxString& mac) {
        const wxString model = m_config->Read(DeviceKey(mac, SettingsEntry::Model), wxString());
        if (DeviceModels::CanWakeOnLan(model.utf8_str()) && !devices.HasMac(mac))
            result.Add(m_config->Read(DeviceKey(mac, SettingsEntry::Name), wxString()) + " (" + mac + ")");
        return true;
    });
    return result;
}

void SettingsStore::MoveLegacyPasswords(CredentialStore& credentials)
{
    wxArrayString macs;
    ForEachDeviceGroup([&](const wxString& mac) {
        if (m_config->HasEntry(DeviceKey(mac, SettingsEntry::Password)))
            macs.Add(mac);
        return true;
    });
    // Only a file that holds passwords needs the credential store at all.
    if (macs.empty() || !credentials.IsPersistent())
        return;
    bool moved = false;
    for (const wxString& mac : macs)
    {
        const wxString key = DeviceKey(mac, SettingsEntry::Password);
        const wxString password = m_config->Read(key, wxString());
        const wxString user = m_config->Read(DeviceKey(mac, SettingsEntry::Username), wxString());
        if (password.empty() || credentials.Store(mac, user, password))
        {
            m_config->DeleteEntry(key, false);
            moved = true;
        }
    }
    if (moved)
        Save();
}
