#include "core/settings/SettingsStore.h"

#include "core/credentials/CredentialStore.h"
#include "core/base/MacAddress.h"
#include "core/base/PathComponent.h"
#include "core/model/VelListDevice.h"
#include "core/model/DeviceModels.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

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
    // The toolkit's object writes once more as it goes when the write above
    // failed; that failure was reported already.
    wxLogNull quiet;
    m_config.reset();
}

// The toolkit writes a temporary file next to the settings file and renames
// it over the old one only once it is complete, so a failed write leaves the
// previous file as it was. The failure is said once per kind (read-only
// folder, full disk...), not at every change the user makes.
void SettingsStore::Save()
{
    bool written = false;
    int error = 0;
    {
        wxLogNull quiet;
        errno = 0;
        written = m_config->Flush();
        error = errno;
    }
    if (!written)
        ReportWriteFailure(m_path, error);
    KeepOwnerOnly();
}

void SettingsStore::ReportWriteFailure(const wxString& path, int error)
{
    static std::mutex lock;
    static std::set<int> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (!reported.insert(error).second)
        return;
    std::fprintf(stderr, "Settings could not be saved to %s (%s): the previous file is kept.\n",
                 static_cast<const char*>(path.utf8_str()), error ? std::strerror(error) : "write failed");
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
    return "/" + PathComponent::Escaped(MacAddress::Normalised(mac)) + "/" + entry;
}

wxString SettingsStore::VolumeKeyName(const wxString& share)
{
    wxString name;
    for (const unsigned char byte : share.utf8_string())
    {
        if ((byte < 0x80 && std::isalnum(byte)) || byte == '-' || byte == '_')
            name += wxUniChar(byte);
        else
            name += wxString::Format("%%%02X", static_cast<unsigned>(byte));
    }
    return name;
}

wxString SettingsStore::VolumeKey(const wxString& mac, const wxString& share, const char* entry)
{
    return DeviceKey(mac, wxString(SettingsEntry::Volumes) + "/" + VolumeKeyName(share) + "/" + entry);
}

wxString SettingsStore::ShareProtocolKey(const wxString& mac, const wxString& share)
{
    return VolumeKey(mac, share, SettingsEntry::Protocol);
}

wxString SettingsStore::AutoMountKey(const wxString& mac, const wxString& share)
{
    return VolumeKey(mac, share, SettingsEntry::AutoMount);
}

namespace
{
bool IsDeviceEntry(const wxString& name)
{
    for (const char* entry : {SettingsEntry::Username, SettingsEntry::Password, SettingsEntry::AuthenAs,
                              SettingsEntry::Remember, SettingsEntry::Model, SettingsEntry::Version,
                              SettingsEntry::Name})
    {
        if (name.IsSameAs(entry, false))
            return true;
    }
    return false;
}

bool IsProtocol(const wxString& value)
{
    return value == "samba" || value == "http" || value == "ftp" || value == "afp";
}

// The names of the entries (or of the groups: the enumeration asked for)
// right inside the current path.
using Enumeration = bool (wxConfigBase::*)(wxString&, long&) const;
std::vector<wxString> Names(const wxConfigBase& config, Enumeration first, Enumeration next)
{
    std::vector<wxString> names;
    wxString name;
    long cookie = 0;
    for (bool more = (config.*first)(name, cookie); more; more = (config.*next)(name, cookie))
        names.push_back(name);
    return names;
}
} // namespace

void SettingsStore::MoveOldVolumeChoices(const wxString& mac)
{
    const wxString device = "/" + PathComponent::Escaped(mac);
    if (!m_config->HasGroup(device))
        return;
    m_config->SetPath(device);
    const std::vector<wxString> entries = Names(*m_config, &wxConfigBase::GetFirstEntry, &wxConfigBase::GetNextEntry);
    const std::vector<wxString> groups = Names(*m_config, &wxConfigBase::GetFirstGroup, &wxConfigBase::GetNextGroup);
    m_config->SetPath("/");
    for (const wxString& entry : entries)
    {
        const wxString key = device + "/" + entry;
        const wxString protocol = m_config->Read(key, wxString());
        if (IsDeviceEntry(entry) || !IsProtocol(protocol))
            continue;
        const wxString moved = ShareProtocolKey(mac, PathComponent::Unescaped(entry));
        if (!m_config->HasEntry(moved))
            m_config->Write(moved, protocol);
        m_config->DeleteEntry(key, false);
    }
    for (const wxString& group : groups)
    {
        const wxString key = device + "/" + group + "/" + SettingsEntry::AutoMount;
        if (!m_config->HasEntry(key))
            continue;
        const wxString moved = AutoMountKey(mac, PathComponent::Unescaped(group));
        if (!m_config->HasEntry(moved))
            m_config->Write(moved, m_config->ReadBool(key, false));
        m_config->DeleteEntry(key, true);
    }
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

// Group names are compared without regard to case: the other spelling is
// first moved aside, then takes the written form.
void SettingsStore::AdoptDeviceGroup(const wxString& mac)
{
    const wxString written = MacAddress::Normalised(mac);
    std::vector<wxString> spellings;
    bool writtenExists = false;
    ForEachDeviceGroup([&](const wxString& group) {
        if (group == written)
            writtenExists = true;
        else if (MacAddress::Same(group, written))
            spellings.push_back(group);
        return true;
    });
    if (writtenExists || spellings.empty())
        return;
    const wxString aside = "~" + written;
    m_config->SetPath("/");
    if (m_config->RenameGroup(spellings.front(), aside))
        m_config->RenameGroup(aside, written);
}

wxString SettingsStore::MacForStoredName(const wxString& name)
{
    wxString found = name;
    ForEachDeviceGroup([&](const wxString& mac) {
        if (!m_config->Read(DeviceKey(mac, SettingsEntry::Name), wxString()).IsSameAs(name, false))
            return true;
        found = MacAddress::Normalised(mac);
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
    struct Legacy
    {
        wxString mac;
        wxString user;
        wxString password;
    };
    std::vector<Legacy> found;
    ForEachDeviceGroup([&](const wxString& mac) {
        const wxString key = DeviceKey(mac, SettingsEntry::Password);
        if (m_config->HasEntry(key))
            found.push_back({mac, m_config->Read(DeviceKey(mac, SettingsEntry::Username), wxString()),
                             m_config->Read(key, wxString())});
        return true;
    });
    // Each entry is removed by a store object of its own once the credential
    // store confirmed the password, which may be long after this one closed;
    // what this one holds is written first so that nothing of it is lost.
    if (!found.empty())
        Save();
    for (const Legacy& entry : found)
    {
        credentials.Keep(entry.mac, entry.user, entry.password, [path = m_path, entry] {
            SettingsStore(path).ForgetLegacyPassword(entry.mac, entry.password);
        });
    }
}

// Only the password that was moved: an entry changed since is left alone.
void SettingsStore::ForgetLegacyPassword(const wxString& mac, const wxString& password)
{
    const wxString key = DeviceKey(mac, SettingsEntry::Password);
    if (m_config->HasEntry(key) && m_config->Read(key, wxString()) == password)
        m_config->DeleteEntry(key, false);
}
