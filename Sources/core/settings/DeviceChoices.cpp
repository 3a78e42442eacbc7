/*
 * Reads and writes each device's account and volume choices in the settings, keyed by the device's
 * MAC address, and hands passwords to the credential store instead of the file. LoadAccount first
 * merges a group stored under another spelling of the address, then refuses a device whose stored
 * model differs. LoadAnnouncedDevice builds on LoadAccount and records what the device announced.
 * Every volume call first moves choices an older layout stored beside the device entries, so those
 * old entries are gone before a new one is read or written.
 */
#include "core/settings/DeviceChoices.h"

#include "core/base/Diagnostics.h"
#include "core/credentials/CredentialStore.h"
#include "core/model/AccountChoice.h"
#include "core/model/VelDevice.h"
#include "core/model/VelShare.h"
#include "core/settings/SettingsStore.h"

DeviceChoices::DeviceChoices(SettingsStore& settings, CredentialStore& credentials)
    : m_settings(settings), m_credentials(credentials)
{
}

bool DeviceChoices::LoadAccount(VelDevice& device, bool emptyMeansGuest)
{
    const wxString& mac = device.MacAddress;
    // Renames a group stored under another spelling of this address to the spelling DeviceKey
    // builds, unless that spelling exists already; this has to happen before any read below.
    m_settings.AdoptDeviceGroup(mac);
    wxConfigBase& config = m_settings.Config();
    const wxString storedModel = config.Read(SettingsStore::DeviceKey(mac, SettingsEntry::Model), wxString());
    // With no stored model (a first sighting, or older settings) the device passes; only a stored,
    // different model refuses it.
    if (!storedModel.empty() && storedModel != device.Model)
    {
        Diagnostics::Print("model", "Device announced with another model than the one stored for its MAC address: "
                                    "listed as guest, stored account not used");
        // Returns before Remember and AuthenAsGuest are read, so the record keeps the values it
        // already had.
        return false;
    }
    device.Remember = config.ReadBool(SettingsStore::DeviceKey(mac, SettingsEntry::Remember), false);
    device.AuthenAsGuest = config.ReadBool(SettingsStore::DeviceKey(mac, SettingsEntry::AuthenAs), false);
    const wxString userKey = SettingsStore::DeviceKey(mac, SettingsEntry::Username);
    // With no user-name entry at all, the name and password stay as they were. An entry that
    // exists but is empty is what `emptyMeansGuest` turns into the guest account.
    if (!config.HasEntry(userKey))
        return true;
    const wxString user = config.Read(userKey, wxString());
    if (!user.empty())
    {
        device.UserName = user;
        // Looked up under the same MAC address and user name pair that RememberPassword stores
        // under.
        m_credentials.Lookup(mac, user, device.Password);
    }
    else if (emptyMeansGuest)
    {
        device.UserName = GuestAccount;
    }
    return true;
}

void DeviceChoices::LoadAnnouncedDevice(VelDevice& device)
{
    // On a model mismatch the stored model, version and name stay those of the device recorded
    // first.
    if (!LoadAccount(device, true))
        return;
    wxConfigBase& config = m_settings.Config();
    const wxString& mac = device.MacAddress;
    config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Model), device.Model);
    config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Version), device.Version);
    config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Name), device.DeviceName);
}

void DeviceChoices::SaveAccount(VelDevice& device, const AccountChoice& account)
{
    const wxString& mac = device.MacAddress;
    wxConfigBase& config = m_settings.Config();
    // A guest choice gets the guest user name and an empty password in the record, whatever the
    // dialog held.
    device.UserName = account.Guest ? wxString(GuestAccount) : account.UserName;
    device.Password = account.Guest ? wxString() : account.Password;
    device.AuthenAsGuest = account.Guest;
    device.Remember = account.Remember;
    config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Username), device.UserName);
    // An entry of an older version's file that held the password is emptied.
    config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Password), wxString());
    config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::AuthenAs), account.Guest);
    config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Remember), account.Remember);
    // A guest choice leaves the credential store untouched, so a password remembered for a
    // registered user stays there.
    if (!account.Guest)
        RememberPassword(mac, account);
}

// A password not to be remembered is forgotten by the store too, so that
// an older remembered one cannot come back in its place.
void DeviceChoices::RememberPassword(const wxString& mac, const AccountChoice& account)
{
    // An empty or guest user name has no entry in the store.
    if (account.UserName.empty() || account.UserName == GuestAccount)
        return;
    // Remember with an empty password erases the stored one rather than storing nothing.
    if (account.Remember && !account.Password.empty())
        m_credentials.Store(mac, account.UserName, account.Password);
    else
        m_credentials.Erase(mac, account.UserName);
}

void DeviceChoices::LoadVolume(const wxString& mac, VelShare& share)
{
    m_settings.MoveOldVolumeChoices(mac);
    wxConfigBase& config = m_settings.Config();
    // The default is only returned, not written, so a volume without a choice keeps no protocol
    // entry in the file.
    share.Protocol = config.Read(SettingsStore::ShareProtocolKey(mac, share.ShareName), DefaultProtocol);
    const wxString autoMountKey = SettingsStore::AutoMountKey(mac, share.ShareName);
    // Only an existing entry overrides the share's value; ReadBool's false default never reaches
    // it.
    if (config.HasEntry(autoMountKey))
        share.AutoMount = config.ReadBool(autoMountKey, false);
}

bool DeviceChoices::SaveProtocol(VelDevice& device, const wxString& share, const wxString& protocol)
{
    // The same four protocols that SettingsStore accepts when it moves choices from older
    // settings.
    if (share.empty() || (protocol != "samba" && protocol != "http" && protocol != "ftp" && protocol != "afp"))
        return false;
    m_settings.MoveOldVolumeChoices(device.MacAddress);
    m_settings.Config().Write(SettingsStore::ShareProtocolKey(device.MacAddress, share), protocol);
    // The setting is written even when the record has no share of that name, so LoadVolume finds
    // it once such a share is listed.
    if (VelShare* record = device.Shares->FindByName(share))
        record->Protocol = protocol;
    return true;
}

void DeviceChoices::SaveAutoMount(VelDevice& device, const wxString& share, bool on)
{
    if (share.empty())
        return;
    m_settings.MoveOldVolumeChoices(device.MacAddress);
    m_settings.Config().Write(SettingsStore::AutoMountKey(device.MacAddress, share), on);
    if (VelShare* record = device.Shares->FindByName(share))
        record->AutoMount = on;
}

wxString DeviceChoices::CryptMethod(const wxString& mac)
{
    return m_settings.Config().Read(SettingsStore::DeviceKey(mac, SettingsEntry::CryptMethod), wxString());
}

void DeviceChoices::SaveCryptMethod(const wxString& mac, const wxString& method)
{
    m_settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::CryptMethod), method);
}
