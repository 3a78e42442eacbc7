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
    // top level.
    static wxString DeviceKey(const wxString& mac, const wxString& entry);
    // "/<mac>/<share>": the share's preferred protocol.
    static wxString ShareProtocolKey(const wxString& mac, const wxString& share);
    // "/<mac>/<share>/automountstr": mount the share automatically.
    static wxString AutoMountKey(const wxString& mac, const wxString& share);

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
} // namespace SettingsEntry
