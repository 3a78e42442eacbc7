#pragma once

#include <wx/string.h>

struct AccountChoice;
class CredentialStore;
class SettingsStore;
class VelDevice;
class VelShare;

// What the user chose for each device, kept from one run to the next (with
// what the device last said it is: its model, version and name): the
// account the program uses with it (user name, guest or registered, whether
// the password is remembered) and, per volume, the preferred protocol and
// the auto-mount choice. It is the one place that reads these from the
// settings into the records and writes them back; the dispatcher uses it on
// the events the windows post. Passwords never go into the settings file:
// the credential store keeps a password that is to be remembered.
class DeviceChoices
{
public:
    // Both outlive this object, which is made for one use.
    DeviceChoices(SettingsStore& settings, CredentialStore& credentials);

    // Fills `device`'s account from what is stored for its MAC address: the
    // user name, its password from the credential store (which may answer
    // only later), and the login dialog's guest and remember choices. An
    // empty stored user name stands for the guest account when
    // `emptyMeansGuest`. False, with nothing filled, when the device
    // announces another model than the one stored for its MAC address: it
    // may be someone else, and is used as a guest.
    bool LoadAccount(VelDevice& device, bool emptyMeansGuest);
    // A device announced over DNS-SD: its account is loaded (an empty stored
    // user name standing for the guest account) and its model, version and
    // name are stored for its MAC address, unless it announces another
    // model than the one stored there.
    void LoadAnnouncedDevice(VelDevice& device);
    // The account chosen in the login dialog becomes `device`'s, in its
    // record and in the settings; the password goes to the credential store
    // when it is to be remembered, and is forgotten there otherwise.
    void SaveAccount(VelDevice& device, const AccountChoice& account);

    // Fills a share of the device with MAC address `mac` with its stored
    // preferred protocol ("samba" when none is stored) and auto-mount choice
    // (left as it is when none is stored). Choices an older version stored
    // beside the device's own entries are moved to the volumes' group first
    // (SettingsStore::MoveOldVolumeChoices), here and when a choice is saved.
    void LoadVolume(const wxString& mac, VelShare& share);
    // The volume `share` of `device` is used over `protocol` from now on,
    // or is (or is no longer) mounted when the device is listed. The record
    // follows when the device has that share. A protocol the volumes are
    // not used over, or no volume name, is refused (false).
    bool SaveProtocol(VelDevice& device, const wxString& share, const wxString& protocol);
    // Nothing without a volume name.
    void SaveAutoMount(VelDevice& device, const wxString& share, bool on);

    // The crypt method pinned for the challenge login of the device `mac`
    // (a name the listing gives; empty when none is), and a new pin.
    wxString CryptMethod(const wxString& mac);
    void SaveCryptMethod(const wxString& mac, const wxString& method);

    // The protocol a volume without a stored choice is used over.
    static constexpr const char* DefaultProtocol = "samba";

private:
    void RememberPassword(const wxString& mac, const AccountChoice& account);

    SettingsStore& m_settings;
    CredentialStore& m_credentials;
};
