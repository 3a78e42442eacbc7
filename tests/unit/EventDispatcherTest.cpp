/*
 * Drives EventDispatcher::Dispatch from a table of cases: each Case prepares a fresh
 * DispatcherWorld, dispatches one event, compares the window calls exactly and in order, and then
 * runs its own check on records, settings, listings and commands. CaseName turns each case's
 * sentence into its gtest name and PrintTo prints that sentence. Two more tests follow the
 * requests made to the Vossel receiver and keep the administration password apart from the account
 * password used to list and mount.
 */
#include "support/Announcements.h"
#include "support/DispatcherWorld.h"
#include "support/NetworkSettingsPrinter.h"

#include "core/volumes/VolumePlace.h"
#include "core/discovery/VelLOOKDevice.h"
#include "core/listing/ShareListingJob.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace
{
using Dialog = DispatcherWindows::Dialog;
using Calls = std::vector<std::string>;
using W = DispatcherWorld;

using Announcements::Resolved;
using Announcements::Txt;

// The TXT record of a device no world knows; its MAC is written with dashes and is stored as
// NewMac with colons.
const std::vector<wxString> NewTxt = {"NAME=Torvik Quint", "VERSION=2.1", "TYPE=nas", "WINS=0.0.0.0",
                                      "DNS=127.0.0.53", "GTWY=127.0.0.1", "MASK=255.0.0.0", "IP=127.0.0.9",
                                      "DHCP=yes", "MAC=02-10-20-11-22-33"};
const char* const NewMac = "02:10:20:11:22:33";

VelEvent LegacyFound(const wxString& mac)
{
    const auto device = VelLOOKDevice::FromAnswer("CONF/" + mac + "/true/127.0.0.7/255.0.0.0/127.0.0.1/127.0.0.53/0.0.0.0", "127.0.0.7");
    return device->FoundEvent();
}

// What a listing job reports after reading `document` from the device.
VelEvent Listed(const wxString& mac, const wxString& document)
{
    // A successful listing result carrying the raw document; the dispatcher parses it when the
    // event comes.
    return ShareListingJob::ResultEvent(mac, ShareListParsed, document);
}

// Four shares: A enabled with protocols, B disabled, C without a status and D enabled; only A and
// D are kept.
const wxString ShareList = "<?xml version=\"1.0\"?><response><shares>"
                           "<share name=\"A\" status=\"enabled\" external=\"no\"><path/>"
                           "<protocols http=\"yes\" proftpd=\"no\" netatalk=\"no\" samba=\"yes\"/></share>"
                           "<share name=\"B\" status=\"disabled\"/>"
                           "<share name=\"C\"/>"
                           "<share name=\"D\" status=\"enabled\"/>"
                           "</shares></response>";

// One event and what it must do: the window calls in order, and whatever
// else `check` looks at. `prepare` sets the world up before the event.
struct Case
{
    const char* name;
    std::function<void(W&)> prepare;
    // Built on each run, so every case gets a fresh event.
    std::function<VelEvent()> event;
    // The exact window calls expected, in order; empty means none.
    Calls calls;
    std::function<void(W&)> check;
};

void Nothing(W&)
{
}

// The world as built: two devices, the Office's two shares still parsed, no listing started and no
// command sent.
void Unchanged(W& w)
{
    EXPECT_EQ(2u, w.devices.GetCount());
    EXPECT_EQ((std::vector<wxString>{"Docs", "Media"}), w.ShareNames(w.Office()));
    EXPECT_EQ(ShareListParsed, w.Office().ShareListStatus);
    EXPECT_TRUE(w.listings.empty());
    EXPECT_TRUE(w.commands.empty());
}

void SelectOffice(W& w)
{
    w.windows.selectedMac = W::OfficeMac;
}

// A configuration command for Office went out and waits for its answer.
void SentToOffice(W& w)
{
    SelectOffice(w);
    w.windows.vosselEnabled = true;
    w.windows.exists[Dialog::AdminPassword] = true;
    // Sends a DHCP configuration for the Office, so the case's outcome event has a command to
    // answer.
    w.dispatcher.Dispatch(W::ApplyToOffice(true));
    // Cleared so the case sees only what its own event does.
    w.windows.calls.clear();
    w.commands.clear();
}

// The quit code as text, for the expected EndModal calls.
const std::string QuitCode = std::to_string(QuitReturnCode);

const Case cases[] = {
    {"DeviceResolved creates the record, stores its identity and asks for its shares", Nothing,
     [] { return Resolved("New Box", NewTxt); },
     {"ClearNoDeviceYet", "RefreshCurrentDevice", "NotifyConfiguration(02:10:20:11:22:33,0)"},
     [](W& w) {
         // The new device is appended after the Office and the Backup.
         ASSERT_EQ(3u, w.devices.GetCount());
         const VelDevice& d = *w.devices.FindByMac(NewMac);
         EXPECT_EQ(&d, w.devices.Item(2)->GetData());
         EXPECT_EQ("New Box", d.DeviceName);
         EXPECT_EQ((NetworkSettings{true, "127.0.0.9", "255.0.0.0", "127.0.0.1", "127.0.0.53", "0.0.0.0"}),
                   d.Network);
         EXPECT_EQ("Torvik Quint", d.Model);
         EXPECT_EQ(6, d.ModelCode);
         EXPECT_EQ(1, d.ModelFamily);
         EXPECT_EQ("2.1", d.Version);
         EXPECT_EQ("", d.UserName);
         // Requested because a listing job was started for it.
         EXPECT_EQ(ShareListRequested, d.ShareListStatus);
         ASSERT_EQ(1u, w.listings.size());
         EXPECT_EQ(NewMac, w.listings[0].mac);
         EXPECT_EQ("127.0.0.9", w.listings[0].ip);
         // Variant 0 for this model; the SK case below expects variant 2.
         EXPECT_EQ(0, w.listings[0].variant);
         // Model, version and name are written to the settings under the device's key.
         EXPECT_EQ("Torvik Quint", w.ReadSetting(SettingsStore::DeviceKey(NewMac, "modele")));
         EXPECT_EQ("2.1", w.ReadSetting(SettingsStore::DeviceKey(NewMac, "version")));
         EXPECT_EQ("New Box", w.ReadSetting(SettingsStore::DeviceKey(NewMac, "name")));
     }},
    {"DHCP other than true or yes is false, and SK lists its shares by variant 2", Nothing,
     [] { return Resolved("Sk", Txt("SK", "02:00:00:00:00:01", "127.0.0.9", {"DHCP=True"})); },
     {"ClearNoDeviceYet", "RefreshCurrentDevice", "NotifyConfiguration(02:00:00:00:00:01,0)"},
     [](W& w) {
         const VelDevice& d = *w.devices.FindByMac("02:00:00:00:00:01");
         // "True" with a capital T counts as false.
         EXPECT_FALSE(d.Network.dhcp);
         EXPECT_EQ(1, d.ModelCode);
         EXPECT_EQ(2, d.ModelFamily);
         ASSERT_EQ(1u, w.listings.size());
         EXPECT_EQ(2, w.listings[0].variant);
     }},
    {"a second DeviceResolved for a known MAC changes nothing", Nothing,
     [] { return Resolved("Renamed", Txt("SK", W::OfficeMac, "127.0.0.99")); },
     {"ClearNoDeviceYet"},
     [](W& w) {
         // Only ClearNoDeviceYet: the known record keeps its address and name, and nothing is
         // written to settings.
         Unchanged(w);
         EXPECT_EQ("127.0.0.2", w.Office().Network.ip);
         EXPECT_EQ("Office", w.Office().DeviceName);
         EXPECT_EQ("<absent>", w.ReadSetting(SettingsStore::DeviceKey(W::OfficeMac, "name")));
     }},
    {"with blinking on, a new device notifies the tray icon too",
     [](W& w) { w.WriteSetting("/ActivateBuble", true); }, [] { return Resolved("New", NewTxt); },
     {"ClearNoDeviceYet", "RefreshCurrentDevice", "NotifyTray", "NotifyConfiguration(02:10:20:11:22:33,0)"}, Nothing},
    {"a model without share list gets status 908 and no job", Nothing,
     [] { return Resolved("Lower", Txt("Torvik duo", "02:00:00:00:00:02")); },
     {"ClearNoDeviceYet", "RefreshCurrentDevice", "NotifyConfiguration(02:00:00:00:00:02,0)"},
     [](W& w) {
         // The lower-case "Torvik duo" gets no listing, unlike the Office's "Torvik Duo".
         EXPECT_EQ(ShareListUnavailable, w.devices.FindByMac("02:00:00:00:00:02")->ShareListStatus);
         EXPECT_TRUE(w.listings.empty());
     }},
    {"a stored account is loaded with its password from the credential store and the login choices",
     [](W& w) {
         // A password both in the settings file and in the credential store; the store's value is
         // the one used.
         w.WriteSetting(SettingsStore::DeviceKey(NewMac, "Username"), wxString("bob"));
         w.WriteSetting(SettingsStore::DeviceKey(NewMac, "Password"), wxString("from the file"));
         w.WriteSetting(SettingsStore::DeviceKey(NewMac, "Remember"), true);
         w.WriteSetting(SettingsStore::DeviceKey(NewMac, "AuthenAs"), true);
         w.credentials.Store(NewMac, "bob", "s3cret");
     },
     [] { return Resolved("New", NewTxt); },
     {"ClearNoDeviceYet", "RefreshCurrentDevice", "NotifyConfiguration(02:10:20:11:22:33,0)"},
     [](W& w) {
         const VelDevice& d = *w.devices.FindByMac(NewMac);
         EXPECT_EQ("bob", d.UserName);
         EXPECT_EQ("s3cret", d.Password);
         EXPECT_TRUE(d.Remember);
         EXPECT_TRUE(d.AuthenAsGuest);
         ASSERT_EQ(1u, w.listings.size());
         EXPECT_EQ("bob", w.listings[0].user);
         EXPECT_EQ("s3cret", w.listings[0].password);
     }},
    {"a password only in the settings file is not used",
     [](W& w) {
         w.WriteSetting(SettingsStore::DeviceKey(NewMac, "Username"), wxString("bob"));
         w.WriteSetting(SettingsStore::DeviceKey(NewMac, "Password"), wxString("from the file"));
     },
     [] { return Resolved("New", NewTxt); },
     {"ClearNoDeviceYet", "RefreshCurrentDevice", "NotifyConfiguration(02:10:20:11:22:33,0)"},
     [](W& w) {
         const VelDevice& d = *w.devices.FindByMac(NewMac);
         EXPECT_EQ("bob", d.UserName);
         // A password only in the file is ignored, and Remember and AuthenAsGuest stay false when
         // not stored.
         EXPECT_EQ("", d.Password);
         EXPECT_FALSE(d.Remember);
         EXPECT_FALSE(d.AuthenAsGuest);
     }},
    {"an empty stored user name stands for the guest account",
     [](W& w) { w.WriteSetting(SettingsStore::DeviceKey(NewMac, "Username"), wxString()); },
     [] { return Resolved("New", NewTxt); },
     {"ClearNoDeviceYet", "RefreshCurrentDevice", "NotifyConfiguration(02:10:20:11:22:33,0)"},
     [](W& w) { EXPECT_EQ("Guest", w.devices.FindByMac(NewMac)->UserName); }},
    {"LegacyDeviceFound with Vossel support off adds nothing", Nothing,
     [] { return LegacyFound("02-00-00-00-00-07"); }, {}, Unchanged},
    {"LegacyDeviceFound with Vossel support on adds a Stordeck record",
     [](W& w) {
         w.windows.vosselEnabled = true;
         w.WriteSetting(SettingsStore::DeviceKey("02:00:00:00:00:07", "Username"), wxString("ann"));
         w.credentials.Store("02:00:00:00:00:07", "ann", "pw");
     },
     [] { return LegacyFound("02-00-00-00-00-07"); },
     {"ClearNoDeviceYet", "NotifyConfiguration(02:00:00:00:00:07,0)"},
     [](W& w) {
         ASSERT_EQ(3u, w.devices.GetCount());
         const VelDevice& d = *w.devices.FindByMac("02:00:00:00:00:07");
         // A LOOK record is named after its address and gets the Stordeck model; it starts no
         // listing and writes no identity to settings.
         EXPECT_EQ("127.0.0.7", d.DeviceName);
         EXPECT_EQ((NetworkSettings{true, "127.0.0.7", "255.0.0.0", "127.0.0.1", "127.0.0.53", "0.0.0.0"}),
                   d.Network);
         EXPECT_EQ(8, d.ModelCode);
         EXPECT_EQ("Stordeck", d.Model);
         EXPECT_EQ("n/a", d.Version);
         EXPECT_EQ(0, d.ModelFamily);
         // Status 0: no listing was asked for.
         EXPECT_EQ(0, d.ShareListStatus);
         // The stored user and the password from the credential store are still loaded.
         EXPECT_EQ("ann", d.UserName);
         EXPECT_EQ("pw", d.Password);
         EXPECT_TRUE(w.listings.empty());
         EXPECT_EQ("<absent>", w.ReadSetting(SettingsStore::DeviceKey("02:00:00:00:00:07", "modele")));
     }},
    {"a device announced by DNS-SD and by LOOK is listed once", [](W& w) { w.windows.vosselEnabled = true; },
     [] { return LegacyFound("00-11-22-33-44-55"); }, {"ClearNoDeviceYet"}, Unchanged},
    {"DeviceRemoved tells the window about the device withdrawn and keeps the record", Nothing,
     [] { return VelEvent::DeviceRemoved("Office", W::OfficeMac); }, {"NotifyConfiguration(00:11:22:33:44:55,1)"},
     Unchanged},
    {"DeviceRemoved without a MAC (an instance that named no device) tells nobody", Nothing,
     [] { return VelEvent::DeviceRemoved("Office", ""); }, {}, Unchanged},
    {"DeviceRemoved for an unknown MAC tells nobody", Nothing,
     [] { return VelEvent::DeviceRemoved("Office", "02:00:00:00:00:09"); }, {}, Unchanged},
    {"LegacyDeviceLost tells the window about a known MAC", Nothing,
     [] { return VelEvent::LegacyDeviceLost(W::OfficeMac, "Office"); }, {"NotifyConfiguration(00:11:22:33:44:55,1)"},
     Unchanged},
    {"LegacyDeviceLost for an unknown MAC does nothing", Nothing,
     [] { return VelEvent::LegacyDeviceLost("02:00:00:00:00:09", "Gone"); }, {}, Unchanged},
    {"DeviceForgotten deletes the record and has LOOK discovery forget it too", Nothing,
     [] { return VelEvent::DeviceForgotten(W::OfficeMac); }, {},
     [](W& w) {
         EXPECT_EQ(1u, w.devices.GetCount());
         EXPECT_FALSE(w.devices.HasMac(W::OfficeMac));
         // LOOK discovery is told the MAC in its colon form.
         EXPECT_EQ(std::vector<wxString>{W::OfficeMac}, w.forgottenByLook);
     }},
    {"a share list keeps its enabled shares in document order", Nothing,
     [] { return Listed(W::OfficeMac, ShareList); },
     {"RefreshVolumeList", "RefreshVolumeList", "RefreshCurrentDevice"},
     [](W& w) {
         // Only enabled shares, in the document's order.
         EXPECT_EQ((std::vector<wxString>{"A", "D"}), w.ShareNames(w.Office()));
         EXPECT_EQ(ShareListParsed, w.Office().ShareListStatus);
         const VelShare& a = *w.Office().Shares->FindByName("A");
         EXPECT_EQ("yes", a.Http);
         EXPECT_EQ("yes", a.Samba);
         EXPECT_EQ(ShareNotMounted, a.MountState);
         // No stored automount choice means off.
         EXPECT_FALSE(a.AutoMount);
     }},
    {"a share already mounted shows state 2",
     [](W& w) {
         // A cifs entry for D and an nfs entry for A: only D counts as mounted.
         w.AddMountEntry("//127.0.0.2/D", VolumePlace::MountFolder("Office", "D"));
         w.AddMountEntry("//127.0.0.2/A", VolumePlace::MountFolder("Office", "A"), "nfs");
     },
     [] { return Listed(W::OfficeMac, ShareList); },
     {"RefreshVolumeList", "RefreshVolumeList", "RefreshCurrentDevice"},
     [](W& w) {
         EXPECT_EQ(ShareNotMounted, w.Office().Shares->FindByName("A")->MountState);
         EXPECT_EQ(ShareMounted, w.Office().Shares->FindByName("D")->MountState);
     }},
    {"a stored automount entry that is off is copied and mounts nothing",
     [](W& w) { w.WriteSetting(SettingsStore::AutoMountKey(W::OfficeMac, "A"), false); },
     [] { return Listed(W::OfficeMac, ShareList); },
     {"RefreshVolumeList", "RefreshVolumeList", "RefreshCurrentDevice"},
     [](W& w) { EXPECT_FALSE(w.Office().Shares->FindByName("A")->AutoMount); }},
    {"a share-list event with id 906 stores 906 and parses nothing", Nothing,
     [] {
         // The event's id carries the listing status, so 906 alone makes it a failure whatever the
         // document holds.
         VelEvent failed = Listed(W::OfficeMac, ShareList);
         failed.SetId(ShareListRequestFailed);
         return failed;
     },
     {"RefreshCurrentDevice"},
     [](W& w) {
         EXPECT_EQ(ShareListRequestFailed, w.Office().ShareListStatus);
         EXPECT_EQ((std::vector<wxString>{"Docs", "Media"}), w.ShareNames(w.Office()));
     }},
    {"a malformed share list leaves the shares as they were", Nothing,
     [] { return Listed(W::OfficeMac, "<response><shares><share name=\"X\">"); },
     {"RefreshCurrentDevice"},
     [](W& w) {
         // A document that does not parse is stored as ShareListRequestFailed and the old shares
         // stay.
         EXPECT_EQ((std::vector<wxString>{"Docs", "Media"}), w.ShareNames(w.Office()));
         EXPECT_EQ(ShareListRequestFailed, w.Office().ShareListStatus);
     }},
    {"a share list without shares gives status 901", Nothing,
     [] { return Listed(W::OfficeMac, "<response><shares/></response>"); },
     {"RefreshCurrentDevice"},
     [](W& w) {
         // A list with no shares clears the old ones and stores ShareListEmpty.
         EXPECT_TRUE(w.ShareNames(w.Office()).empty());
         EXPECT_EQ(ShareListEmpty, w.Office().ShareListStatus);
     }},
    {"a share list for an unknown MAC does nothing", Nothing,
     [] { return Listed("02:00:00:00:00:09", ShareList); }, {},
     Unchanged},
    {"DeviceSelected without a current device does nothing", [](W& w) { w.windows.volumeRows = true; },
     [] { return VelEvent::DeviceSelected(W::OfficeMac); }, {}, Unchanged},
    {"DeviceSelected clears the volumes and asks for the list again",
     [](W& w) {
         SelectOffice(w);
         // Rows are shown, so clearing them shows as ClearVolumeRows.
         w.windows.volumeRows = true;
     },
     [] { return VelEvent::DeviceSelected(W::OfficeMac); },
     {"ClearVolumeRows", "RefreshVolumeList", "DisableListingButtons", "RefreshCurrentDevice"},
     [](W& w) {
         // The shares are dropped and a new listing at the record's address is requested.
         EXPECT_TRUE(w.ShareNames(w.Office()).empty());
         EXPECT_EQ(ShareListRequested, w.Office().ShareListStatus);
         ASSERT_EQ(1u, w.listings.size());
         EXPECT_EQ(W::OfficeMac, w.listings[0].mac);
         EXPECT_EQ("127.0.0.2", w.listings[0].ip);
     }},
    {"CredentialsChanged does what DeviceSelected does", SelectOffice,
     [] { return VelEvent::CredentialsChanged(W::OfficeMac, {"Guest", "", true, false}); },
     {"RefreshVolumeList", "DisableListingButtons", "RefreshCurrentDevice"},
     [](W& w) {
         // The shares are dropped and listed again, as for DeviceSelected, without ClearVolumeRows
         // since no rows were shown.
         EXPECT_TRUE(w.ShareNames(w.Office()).empty());
         EXPECT_EQ(1u, w.listings.size());
     }},
    {"CredentialsChanged stores the account and lists the volumes with it", SelectOffice,
     [] { return VelEvent::CredentialsChanged(W::OfficeMac, {"bob", "s3cret", false, true}); },
     {"RefreshVolumeList", "DisableListingButtons", "RefreshCurrentDevice"},
     [](W& w) {
         EXPECT_EQ("bob", w.Office().UserName);
         EXPECT_EQ("s3cret", w.Office().Password);
         EXPECT_TRUE(w.Office().Remember);
         EXPECT_FALSE(w.Office().AuthenAsGuest);
         // The user name goes to the settings file, the password only to the credential store.
         EXPECT_EQ("bob", w.ReadSetting(SettingsStore::DeviceKey(W::OfficeMac, "Username")));
         EXPECT_EQ("", w.ReadSetting(SettingsStore::DeviceKey(W::OfficeMac, "Password")));
         wxString kept;
         EXPECT_TRUE(w.credentials.Lookup(W::OfficeMac, "bob", kept));
         EXPECT_EQ("s3cret", kept);
         ASSERT_EQ(1u, w.listings.size());
         EXPECT_EQ("bob", w.listings[0].user);
         EXPECT_EQ("s3cret", w.listings[0].password);
     }},
    // The login dialog stayed open while the user went to another device.
    {"CredentialsChanged for a device that is not the current one stores under its MAC and lists it",
     [](W& w) {
         // The Backup is current and its rows are shown, so the Office's new account must not
         // touch them.
         w.windows.selectedMac = W::BackupMac;
         w.windows.volumeRows = true;
     },
     [] { return VelEvent::CredentialsChanged(W::OfficeMac, {"ann", "pw", false, false}); },
     {"RefreshCurrentDevice"},
     [](W& w) {
         EXPECT_EQ("ann", w.Office().UserName);
         EXPECT_EQ("", w.Backup().UserName);
         EXPECT_EQ("ann", w.ReadSetting(SettingsStore::DeviceKey(W::OfficeMac, "Username")));
         EXPECT_EQ("<absent>", w.ReadSetting(SettingsStore::DeviceKey(W::BackupMac, "Username")));
         // The Office's own shares are cleared and relisted with the new account, with only
         // RefreshCurrentDevice as a window call.
         EXPECT_TRUE(w.ShareNames(w.Office()).empty());
         EXPECT_EQ(ShareListRequested, w.Office().ShareListStatus);
         ASSERT_EQ(1u, w.listings.size());
         EXPECT_EQ(W::OfficeMac, w.listings[0].mac);
         EXPECT_EQ("ann", w.listings[0].user);
     }},
    {"CredentialsChanged for a device that went away stores nothing", SelectOffice,
     [] { return VelEvent::CredentialsChanged("02:00:00:00:00:09", {"ann", "pw", false, true}); }, {},
     [](W& w) {
         // An unknown MAC: nothing is written to settings or to the credential store.
         Unchanged(w);
         EXPECT_EQ("<absent>", w.ReadSetting(SettingsStore::DeviceKey("02:00:00:00:00:09", "Username")));
         wxString kept;
         EXPECT_FALSE(w.credentials.Lookup("02:00:00:00:00:09", "ann", kept));
     }},
    {"ProtocolChosen stores the volume's protocol and puts it into its record", Nothing,
     [] { return VelEvent::ProtocolChosen(W::OfficeMac, "Media", "ftp"); }, {"RefreshVolumeList"},
     [](W& w) {
         EXPECT_EQ("ftp", w.Office().Shares->FindByName("Media")->Protocol);
         EXPECT_EQ("", w.Office().Shares->FindByName("Docs")->Protocol);
         // The protocol is stored under the share's key and set on that share only.
         EXPECT_EQ("ftp", w.ReadSetting(SettingsStore::ShareProtocolKey(W::OfficeMac, "Media")));
     }},
    {"ProtocolChosen with a protocol the volumes are not used over stores nothing", Nothing,
     [] { return VelEvent::ProtocolChosen(W::OfficeMac, "Media", "nfs"); }, {},
     [](W& w) {
         // "nfs" is refused: neither the record nor the settings change.
         EXPECT_EQ("", w.Office().Shares->FindByName("Media")->Protocol);
         EXPECT_EQ("<absent>", w.ReadSetting(SettingsStore::ShareProtocolKey(W::OfficeMac, "Media")));
     }},
    {"ProtocolChosen for a device that went away stores nothing", Nothing,
     [] { return VelEvent::ProtocolChosen("02:00:00:00:00:09", "Media", "ftp"); }, {},
     [](W& w) { EXPECT_EQ("<absent>", w.ReadSetting(SettingsStore::ShareProtocolKey("02:00:00:00:00:09", "Media"))); }},
    {"AutoMountChosen stores the choice and puts it into the record, mounting nothing", Nothing,
     [] { return VelEvent::AutoMountChosen(W::OfficeMac, "Docs", true); }, {},
     [](W& w) {
         EXPECT_TRUE(w.Office().Shares->FindByName("Docs")->AutoMount);
         // The choice is stored as "1"; the next case stores off as "0".
         EXPECT_EQ("1", w.ReadSetting(SettingsStore::AutoMountKey(W::OfficeMac, "Docs")));
         // MountState stays 0: choosing automount mounts nothing.
         EXPECT_EQ(0, w.Office().Shares->FindByName("Docs")->MountState);
     }},
    {"AutoMountChosen off is stored as false", Nothing,
     [] { return VelEvent::AutoMountChosen(W::OfficeMac, "Docs", false); }, {},
     [](W& w) { EXPECT_EQ("0", w.ReadSetting(SettingsStore::AutoMountKey(W::OfficeMac, "Docs"))); }},
    {"AutoMountChosen for a device that went away stores nothing", Nothing,
     [] { return VelEvent::AutoMountChosen("02:00:00:00:00:09", "Docs", true); }, {},
     [](W& w) { EXPECT_EQ("<absent>", w.ReadSetting(SettingsStore::AutoMountKey("02:00:00:00:00:09", "Docs"))); }},
    {"a listing gives each share its stored protocol, samba without one",
     [](W& w) { w.WriteSetting(SettingsStore::ShareProtocolKey(W::OfficeMac, "D"), wxString("http")); },
     [] { return Listed(W::OfficeMac, ShareList); },
     {"RefreshVolumeList", "RefreshVolumeList", "RefreshCurrentDevice"},
     [](W& w) {
         // A with no stored protocol gets "samba"; D gets its stored "http".
         EXPECT_EQ("samba", w.Office().Shares->FindByName("A")->Protocol);
         EXPECT_EQ("http", w.Office().Shares->FindByName("D")->Protocol);
     }},
    {"DeviceSelected for an unknown MAC only clears the current device's volumes", SelectOffice,
     [] { return VelEvent::DeviceSelected("02:00:00:00:00:09"); }, {},
     [](W& w) {
         // The current Office's shares are cleared, but no listing is started for the unknown MAC.
         EXPECT_TRUE(w.ShareNames(w.Office()).empty());
         EXPECT_TRUE(w.listings.empty());
     }},
    {"ShareListRefresh asks again without changing the status", Nothing,
     [] { return VelEvent::ShareListRefresh(W::OfficeMac); }, {},
     [](W& w) {
         // An explicit refresh starts a listing without setting the status to requested.
         EXPECT_EQ(ShareListParsed, w.Office().ShareListStatus);
         ASSERT_EQ(1u, w.listings.size());
         EXPECT_EQ(W::OfficeMac, w.listings[0].mac);
     }},
    {"ShareListRefresh of a model without share list marks it 908", Nothing,
     [] { return VelEvent::ShareListRefresh(W::BackupMac); }, {"RefreshCurrentDevice"},
     [](W& w) {
         // The Backup's model has no share list, so it is marked unavailable and no job starts.
         EXPECT_EQ(ShareListUnavailable, w.Backup().ShareListStatus);
         EXPECT_TRUE(w.listings.empty());
     }},
    {"ShowWakeOnLan resets and raises the Wake-on-LAN dialog", Nothing, [] { return VelEvent::ShowWakeOnLan(); },
     {"ShowWakeOnLan"}, Unchanged},
    {"ShowConfiguration shows the window", Nothing, [] { return VelEvent::ShowConfiguration(); },
     {"ShowConfiguration"}, Unchanged},
    {"ShowConfiguration runs a suspended login dialog again",
     [](W& w) { w.windows.lastCode[Dialog::Login] = 33; }, [] { return VelEvent::ShowConfiguration(); },
     {"ShowConfiguration", "RunModal(Login)"}, Unchanged},
    {"ShowPreferences suspends a shown login dialog first",
     [](W& w) {
         // A login dialog shown modally is ended with code 33 and shown modeless before the
         // preferences open.
         w.windows.shown[Dialog::Login] = true;
         w.windows.modal[Dialog::Login] = true;
     },
     [] { return VelEvent::ShowPreferences(); }, {"EndModal(Login,33)", "ShowModeless(Login)", "ShowPreferences"},
     Unchanged},
    {"ShowPreferences leaves a login dialog suspended already as it is",
     [](W& w) { w.windows.shown[Dialog::Login] = true; }, [] { return VelEvent::ShowPreferences(); },
     {"ShowPreferences"}, Unchanged},
    {"ShowPreferences shows the preferences", Nothing, [] { return VelEvent::ShowPreferences(); },
     {"ShowPreferences"}, Unchanged},
    {"VosselStatus goes to the preferences", Nothing,
     [] { return VelEvent::VosselStatus(604); }, {"ShowVosselStatus(604)"}, Unchanged},
    {"QuitRequest with no dialog open ends the main loop", Nothing, [] { return VelEvent::QuitRequest(); },
     {"ExitMainLoop"}, Unchanged},
    {"QuitRequest ends every modal dialog first, each with the quit code it hands on",
     [](W& w) {
         // Four modal dialogs; the expected EndModal order is Login, AdminPassword,
         // WakeOnLanResult, UnsavedChanges, and UnsavedChanges gets the quit code despite its last
         // code 5.
         for (Dialog d : {Dialog::Login, Dialog::AdminPassword, Dialog::UnsavedChanges, Dialog::WakeOnLanResult})
             w.windows.modal[d] = true;
         // Only a dialog that exists is ended; the next case leaves a modal but absent
         // AdminPassword alone.
         w.windows.exists[Dialog::AdminPassword] = true;
         w.windows.lastCode[Dialog::UnsavedChanges] = 5;
     },
     [] { return VelEvent::QuitRequest(); },
     {"EndModal(Login," + QuitCode + ")", "EndModal(AdminPassword," + QuitCode + ")",
      "EndModal(WakeOnLanResult," + QuitCode + ")", "EndModal(UnsavedChanges," + QuitCode + ")", "ExitMainLoop"},
     Unchanged},
    {"QuitRequest leaves alone an administration password dialog that does not exist",
     [](W& w) { w.windows.modal[Dialog::AdminPassword] = true; }, [] { return VelEvent::QuitRequest(); },
     {"ExitMainLoop"}, Unchanged},
    {"the configuration command carries false and the typed addresses when Manual is selected",
     [](W& w) {
         SelectOffice(w);
         w.windows.exists[Dialog::AdminPassword] = true;
         // An account password that must survive the apply unchanged.
         w.Office().Password = "account pw";
     },
     [] {
         return W::ApplyToOffice(false, {"127.0.0.50", "255.0.0.0", "127.0.0.1", "127.0.0.53", "0.0.0.0"},
                                 "admin pw");
     },
     {"StartAdminProgress"},
     [](W& w) {
         ASSERT_EQ(1u, w.commands.size());
         std::string datagram;
         // The datagram built from the command holds the MAC, false for Manual, the administration
         // password and the typed addresses, separated by slashes.
         ASSERT_TRUE(VosselCommand::Build(w.commands[0], datagram));
         EXPECT_EQ("CONF/00:11:22:33:44:55/false/admin pw/127.0.0.50/255.0.0.0/127.0.0.1/127.0.0.53/0.0.0.0",
                   datagram);
         EXPECT_EQ("account pw", w.Office().Password) << "the account password is not the administration one";
     }},
    {"the configuration command carries true when DHCP is selected", SelectOffice,
     [] { return W::ApplyToOffice(true); }, {},
     [](W& w) {
         ASSERT_EQ(1u, w.commands.size());
         // With DHCP chosen the command carries true and the Office's MAC.
         EXPECT_TRUE(w.commands[0].network.dhcp);
         EXPECT_EQ(W::OfficeMac, w.commands[0].mac);
     }},
    {"a configuration command that does not go out is shown as failed",
     [](W& w) {
         SelectOffice(w);
         w.windows.exists[Dialog::AdminPassword] = true;
         // The command callback reports failure, so the progress started is followed by the
         // failure.
         w.commandGoesOut = false;
     },
     [] { return W::ApplyToOffice(true); },
     {"StartAdminProgress", "ShowAdminFailed(Office)"}, [](W& w) { EXPECT_EQ(1u, w.commands.size()); }},
    {"for a device that is gone no command is sent and the dialog says so",
     [](W& w) {
         // The MAC belongs to no record, so no command is sent, yet the dialog still gets its
         // start and failure.
         SelectOffice(w);
         w.windows.exists[Dialog::AdminPassword] = true;
     },
     [] { return VelEvent::ApplyNetworkSettings("02:00:00:00:00:09", "Gone", NetworkSettings(), "pw"); },
     {"StartAdminProgress", "ShowAdminFailed(Gone)"}, Unchanged},
    {"VosselFailed from the device for the command sent shows the failure", SentToOffice,
     [] { return VelEvent::VosselFailed(W::OfficeMac, "127.0.0.2"); }, {"ShowAdminFailed(Office)"}, Unchanged},
    {"VosselFailed for another device shows nothing", SentToOffice,
     [] { return VelEvent::VosselFailed(W::BackupMac, "127.0.0.3"); }, {}, Unchanged},
    {"VosselApplied shows the outcome and has the device's row dropped", SentToOffice,
     [] { return VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2"); },
     {"ShowAdminApplied", "NotifyConfiguration(00:11:22:33:44:55,1)"}, Unchanged},
    {"MountRequest for an unknown share starts nothing", Nothing,
     [] { return VelEvent::MountRequest("Nope", "Office", true, W::OfficeMac); }, {}, Unchanged},
    {"VolumeMounted for a volume that is not in the mount table changes nothing", Nothing,
     [] { return VelEvent::VolumeMounted("Docs", "Office", false, W::OfficeMac); }, {},
     [](W& w) { EXPECT_EQ(ShareNotMounted, w.Office().Shares->FindByName("Docs")->MountState); }},
    {"VolumeMounted for a share being mounted that the mount table does not hold marks it failed",
     [](W& w) { w.Office().Shares->FindByName("Docs")->MountState = ShareMounting; },
     [] { return VelEvent::VolumeMounted("Docs", "Office", true, W::OfficeMac); }, {"RefreshVolumeList"},
     [](W& w) {
         // A share being mounted that is absent from the mount table ends as failed.
         EXPECT_EQ(ShareMountFailed, w.Office().Shares->FindByName("Docs")->MountState);
     }},
    {"VolumeMounted with id 0 marks the share mounted",
     [](W& w) { w.AddMountEntry("//127.0.0.2/Docs", VolumePlace::MountFolder("Office", "Docs"), "smbfs"); },
     [] { return VelEvent::VolumeMounted("Docs", "Office", false, W::OfficeMac); }, {"RefreshVolumeList"},
     [](W& w) {
         // An smbfs entry at the Office's mount folder makes Docs count as mounted.
         EXPECT_EQ(ShareMounted, w.Office().Shares->FindByName("Docs")->MountState);
     }},
    {"UnmountDone marks the device's share unmounted",
     [](W& w) {
         VelShare& docs = *w.Office().Shares->FindByName("Docs");
         docs.MountState = ShareMounted;
     },
     [] { return VelEvent::UnmountDone("Docs", "Office", W::OfficeMac); }, {"RefreshVolumeList"},
     [](W& w) {
         EXPECT_EQ(ShareNotMounted, w.Office().Shares->FindByName("Docs")->MountState);
     }},
    {"UnmountDone without the device's MAC marks nothing, not even the current device's share",
     [](W& w) {
         // The Office is current with Media mounted, yet an unmount without a MAC changes nothing.
         SelectOffice(w);
         w.Office().Shares->FindByName("Media")->MountState = ShareMounted;
     },
     [] { return VelEvent::UnmountDone("Media", "Office", ""); }, {},
     [](W& w) { EXPECT_EQ(ShareMounted, w.Office().Shares->FindByName("Media")->MountState); }},
    {"MountPointFailed marks the share failed and explains", Nothing,
     [] { return VelEvent::MountPointFailed("//127.0.0.2/Docs", "/home/u/kelvo_mount/Office/Docs", W::OfficeMac); },
     {"RefreshVolumeList",
      "ShowMessage(The volume //127.0.0.2/Docs could not be mounted. The mount point at "
      "/home/u/kelvo_mount/Office/Docs could not be created: please check the permissions.)"},
     [](W& w) { EXPECT_EQ(ShareMountFailed, w.Office().Shares->FindByName("Docs")->MountState); }},
    {"MountFailed marks the share failed and explains", Nothing,
     [] { return VelEvent::MountFailed("//127.0.0.2/Media", "/home/u/kelvo_mount/Office/Media", W::OfficeMac); },
     {"RefreshVolumeList", "ShowMessage(The volume //127.0.0.2/Media could not be mounted. Please check the name of "
                           "the volume and try again.)"},
     [](W& w) { EXPECT_EQ(ShareMountFailed, w.Office().Shares->FindByName("Media")->MountState); }},
    {"MountFailed for an unknown share only explains", Nothing,
     [] { return VelEvent::MountFailed("//127.0.0.2/Nope", "/x", W::OfficeMac); },
     {"ShowMessage(The volume //127.0.0.2/Nope could not be mounted. Please check the name of the volume and try "
      "again.)"},
     Unchanged},
    {"UnmountFailed explains and changes nothing",
     [](W& w) { w.Office().Shares->FindByName("Docs")->MountState = ShareMounted; },
     [] { return VelEvent::UnmountFailed("Docs", "Office", W::OfficeMac); },
     {"ShowMessage(The volume Docs has not been correctly unmounted.)"},
     [](W& w) { EXPECT_EQ(ShareMounted, w.Office().Shares->FindByName("Docs")->MountState); }},
    {"kind 0 does nothing", Nothing, [] { return W::EventOfKind(0, W::OfficeMac); }, {}, Unchanged},
    {"kind 104 does nothing", Nothing, [] { return VelEvent::DeviceResolveFailed("Office"); }, {},
     Unchanged},
    {"kind 107 does nothing", Nothing, [] { return W::EventOfKind(107, W::OfficeMac); }, {}, Unchanged},
    {"kind 111 does nothing", Nothing, [] { return W::EventOfKind(111, W::OfficeMac); }, {}, Unchanged},
    {"kind 128 without a volume and a protocol does nothing", Nothing, [] { return W::EventOfKind(128, W::OfficeMac); }, {}, Unchanged},
};

// A case's name as gtest selects it: its words run together, each with a
// capital ("MountRequest for an unknown share starts nothing" gives
// "MountRequestForAnUnknownShareStartsNothing").
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    // Letters and digits are kept, the first of each word upper-cased; any other character ends
    // the word and is dropped.
    std::string name;
    bool wordStart = true;
    for (const char* c = info.param.name; *c; ++c)
    {
        // The cast keeps bytes above 127 valid for isalnum and toupper.
        const bool alphanumeric = std::isalnum(static_cast<unsigned char>(*c));
        if (alphanumeric)
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        wordStart = !alphanumeric;
    }
    return name;
}

// Makes gtest print the case's sentence instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class EventDispatcherEvent : public testing::TestWithParam<Case>
{
};
} // namespace

// Each event has exactly its effects.
TEST_P(EventDispatcherEvent, HasExactlyItsEffects)
{
    const Case& c = GetParam();
    // A fresh world per case, so no case sees another's settings, calls or recorders.
    auto world = std::make_unique<W>();
    c.prepare(*world);
    world->dispatcher.Dispatch(c.event());
    // The calls are compared whole, so an extra or a reordered call fails too.
    EXPECT_EQ(c.calls, world->windows.calls);
    c.check(*world);
}

// Each case runs as its own test, named by CaseName.
INSTANTIATE_TEST_SUITE_P(EventDispatcher, EventDispatcherEvent, testing::ValuesIn(cases), CaseName);

// The receiver runs on its own thread; the dispatcher only asks it to stop:
// on a quit request without waiting, and after a configuration outcome (and
// waiting) when it ran only to hear that outcome.
TEST(EventDispatcher, StopsTheVosselReceiverOnlyWhenItIsNotWanted)
{
    {
        W world;
        world.dispatcher.Dispatch(VelEvent::QuitRequest());
        // A quit only asks the receiver to stop and does not start it.
        EXPECT_EQ(std::vector<std::string>{"AskToStop"}, world.receiverCalls);
    }
    for (const VelEvent& outcome :
         {VelEvent::VosselFailed(W::OfficeMac, "127.0.0.2"), VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2")})
    {
        // Traces the outcome's kind, so a failure tells which outcome it came from.
        SCOPED_TRACE(outcome.Kind);
        W world;
        world.windows.vosselEnabled = true;
        world.dispatcher.Dispatch(W::ApplyToOffice(true));
        world.dispatcher.Dispatch(outcome);
        // With Vossel support on, the receiver started for the command keeps running after the
        // outcome.
        EXPECT_EQ(std::vector<std::string>{"Start"}, world.receiverCalls);

        world.windows.vosselEnabled = false;
        world.dispatcher.Dispatch(W::ApplyToOffice(true));
        world.dispatcher.Dispatch(outcome);
        // With support off, the receiver ran only to hear the outcome, so it is stopped
        // afterwards.
        EXPECT_EQ((std::vector<std::string>{"Start", "Start", "Stop"}), world.receiverCalls);
    }
}

// The administration password goes into the one command it was typed for;
// the device's account, used to list and to mount, stays as it was.
TEST(EventDispatcher, AnApplyLeavesTheAccountPasswordForListingAndMounting)
{
    W world;
    world.Office().UserName = "bob";
    world.Office().Password = "account pw";
    world.windows.selectedMac = W::OfficeMac;
    world.windows.exists[Dialog::AdminPassword] = true;
    world.dispatcher.Dispatch(W::ApplyToOffice(true, {}, "admin pw"));
    ASSERT_EQ(1u, world.commands.size());
    // The administration password goes into the command.
    EXPECT_EQ("admin pw", world.commands[0].password);

    world.dispatcher.Dispatch(VelEvent::DeviceSelected(W::OfficeMac));
    ASSERT_EQ(1u, world.listings.size());
    // The listing after selection uses the account's own user and password.
    EXPECT_EQ("bob", world.listings[0].user);
    EXPECT_EQ("account pw", world.listings[0].password);

    // A second command carries the password of its own request, none here.
    world.dispatcher.Dispatch(W::ApplyToOffice(true));
    ASSERT_EQ(2u, world.commands.size());
    // A command without an administration password carries an empty one, not the earlier one.
    EXPECT_EQ("", world.commands[1].password);
}
