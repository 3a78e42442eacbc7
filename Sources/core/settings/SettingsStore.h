#pragma once

#include <wx/arrstr.h>
#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>

class CredentialStore;
class VelListDevice;

// The user's settings file ($HOME/.Vantrel), opened around each use: create
// one, read and write through Config(), and let it go out of scope, which
// writes changed entries back. The file is readable and writable by its
// owner only. Entry and group names are compared without regard to case.
// A missing, empty or unreadable file behaves as an empty store and is left
// as it is unless something is written.
class SettingsStore
{
public:
    SettingsStore();
    explicit SettingsStore(const wxString& path);
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    wxFileConfig& Config() { return *m_config; }

    // Writes pending changes now (the destructor does it too). A write that
    // fails keeps the previous file and says so on standard error, once per
    // kind of failure for the whole run.
    void Save();

    // "/<mac>/<entry>". A MAC address or share name comes from the network,
    // so each is kept to one path component: "/" and whole "." or ".."
    // components are escaped and cannot reach another device's group or the
    // top level. The MAC address is written in its one form (MacAddress).
    static wxString DeviceKey(const wxString& mac, const wxString& entry);
    // A device's group kept under another spelling of its MAC address (as
    // the device spelt it, for an older version) takes the one written form
    // of `mac`, unless a group of that form exists already.
    void AdoptDeviceGroup(const wxString& mac);
    // A volume's own choices live in a group of their own inside the
    // device's, "/<mac>/Volumes/<share>/", so that no share name can meet an
    // entry of the device ("Username", "modele"...). The share's name is
    // written as settings keys hold any text: see VolumeKeyName.
    // "/<mac>/Volumes/<share>/protocol": the share's preferred protocol.
    static wxString ShareProtocolKey(const wxString& mac, const wxString& share);
    // "/<mac>/Volumes/<share>/automountstr": mount the share automatically.
    static wxString AutoMountKey(const wxString& mac, const wxString& share);
    // `share` as one key of the settings file: its UTF-8 bytes, those other
    // than ASCII letters, digits, "-" and "_" written as "%" and two
    // hexadecimal digits. The file format has rules of its own for "=",
    // brackets, spaces at either end, a leading "!", dots, "/"...: none of
    // them is met. Letter case stays, and keys are compared without regard
    // to it, as SMB compares share names.
    static wxString VolumeKeyName(const wxString& share);

    // Versions before the group of their own kept a volume's protocol as
    // the entry "/<mac>/<share>" and its auto-mount choice as
    // "/<mac>/<share>/automountstr". Moves what the device `mac` still holds
    // that way into its volumes' group; a choice made there since wins. An
    // entry named like one of the device's own is the device's and stays.
    void MoveOldVolumeChoices(const wxString& mac);

    // The MAC address of the first stored device whose name matches `name`
    // without regard to case; `name` itself when none does.
    wxString MacForStoredName(const wxString& name);

    // "name (MAC)" for every stored device of a model that can be woken and
    // that is not in `devices`, in the store's group order.
    wxArrayString StoredWakeableDevices(const VelListDevice& devices);

    // Older versions kept account passwords in this file. Hands each one to
    // `credentials` (CredentialStore::Keep) and removes the entry from the
    // file once the store confirmed it, which a keyring may do later; with a
    // store that does not outlive the session the entries stay. Never waits
    // on a store that answers later.
    void MoveLegacyPasswords(CredentialStore& credentials);

    static wxString DefaultPath();

private:
    template <typename Visit> void ForEachDeviceGroup(Visit visit);
    void KeepOwnerOnly() const;
    static void ReportWriteFailure(const wxString& path, int error);
    static wxString VolumeKey(const wxString& mac, const wxString& share, const char* entry);
    void ForgetLegacyPassword(const wxString& mac, const wxString& password);

    wxString m_path;
    std::unique_ptr<wxFileConfig> m_config;
};

// The program's name; the settings file is $HOME/.<name>.
constexpr const char* ApplicationName = "Vantrel";

// Names of the entries the program keeps.
namespace SettingsEntry
{
constexpr const char* Vossel = "/Vossel";
constexpr const char* ActivateBuble = "/ActivateBuble";
constexpr const char* LoadAtOpenSession = "/LoadAtOpenSession";
constexpr const char* MountMethod = "/MountMethod"; // auto, gio or cifs
constexpr const char* Username = "Username";
constexpr const char* Password = "Password";
constexpr const char* AuthenAs = "AuthenAs";
constexpr const char* Remember = "Remember";
constexpr const char* Model = "modele";
constexpr const char* Version = "version";
constexpr const char* Name = "name";
// The address the device's account was last used with, and the addresses
// the user said are not the device (AccountAddress).
constexpr const char* AccountAddress = "AccountAddress";
constexpr const char* DeclinedAddresses = "DeclinedAddresses";
constexpr const char* CryptMethod = "cryptmethod";
// The group of a device's volumes, and the entries of each volume's group.
constexpr const char* Volumes = "Volumes";
constexpr const char* Protocol = "protocol";
constexpr const char* AutoMount = "automountstr";
} // namespace SettingsEntry
