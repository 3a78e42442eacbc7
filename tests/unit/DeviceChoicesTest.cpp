// The choices kept per device: what an account chosen in the login dialog
// leaves in the record, the settings file and the credential store, what
// the next run reads back from them, and the volumes' protocol and
// auto-mount choices.
#include "support/TempHome.h"

#include "core/credentials/MemoryCredentialStore.h"
#include "core/model/AccountChoice.h"
#include "core/model/VelDevice.h"
#include "core/model/VelShare.h"
#include "core/settings/DeviceChoices.h"
#include "core/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <set>
#include <vector>

namespace
{
// Every test stores under this one MAC; TempHome gives each test a settings file of its own.
const char* const Mac = "02:10:20:11:22:33";

// One device, as a run knows it before anything is stored for it.
struct Announced
{
    // The model matches the one later tests store for this MAC, so LoadAccount accepts this
    // device; a different stored model makes it refuse (see
    // AnotherModelUnderAStoredMacIsNotGivenTheAccount).
    Announced()
    {
        device.MacAddress = Mac;
        device.Model = "Torvik Quint";
        for (const char* name : {"Docs", "Media"})
        {
            auto share = new VelShare;
            share->ShareName = name;
            // The share list takes the raw pointer; the device's list deletes its shares (see
            // DeviceListTest).
            device.Shares->Append(share);
        }
    }
    VelDevice device;
};

// "<absent>" separates a missing entry from an empty one: the Password check below expects "", so
// the entry exists and is written empty.
wxString Setting(const char* entry)
{
    return SettingsStore().Config().Read(SettingsStore::DeviceKey(Mac, entry), "<absent>");
}

// The raw file text, for checks that no key lookup can make: a password or an injected line
// anywhere in the file.
wxString SettingsFileText()
{
    wxString text;
    wxFFile(SettingsStore::DefaultPath()).ReadAll(&text);
    return text;
}

struct AccountCase
{
    const char* name;
    // The dialog's fields as {user, password, guest, remember}, used as Password, Guest and
    // Remember below.
    AccountChoice chosen;
    // The record afterwards.
    const char* user;
    const char* password;
    // The settings afterwards.
    const char* authenAs;
    const char* remember;
    // What the credential store keeps for the stored user name; null: nothing.
    const char* kept;
    // What the record of the next run holds.
    const char* nextUser;
    const char* nextPassword;
};

// Worked example, second row: bob/pw with guest and remember both set leaves the record as Guest
// with an empty password, AuthenAs "1", Remember "1", nothing kept for "Guest", and Guest with an
// empty password on the next run. Only "registered, remembered" brings the password back on the
// next run.
const AccountCase AccountCases[] = {
    {"guest", {"Guest", "", true, false}, "Guest", "", "1", "0", nullptr, "Guest", ""},
    {"guest with a name and password left in the fields", {"bob", "pw", true, true}, "Guest", "", "1", "1", nullptr,
     "Guest", ""},
    {"registered, remembered", {"bob", "s3cret", false, true}, "bob", "s3cret", "0", "1", "s3cret", "bob", "s3cret"},
    {"registered, for this run only", {"bob", "s3cret", false, false}, "bob", "s3cret", "0", "0", nullptr, "bob", ""},
    {"registered as Guest", {"Guest", "pw", false, true}, "Guest", "pw", "0", "1", nullptr, "Guest", ""},
};
} // namespace

TEST(DeviceChoices, AnAccountGoesToTheRecordTheSettingsAndTheCredentialStore)
{
    for (const AccountCase& c : AccountCases)
    {
        SCOPED_TRACE(c.name);
        TempHome home;
        MemoryCredentialStore credentials;
        // A password remembered earlier for the same user.
        credentials.Store(Mac, "bob", "older");
        Announced run;
        {
            // Scoped so that this store and its DeviceChoices are gone before the checks open
            // stores of their own.
            SettingsStore settings;
            DeviceChoices(settings, credentials).SaveAccount(run.device, c.chosen);
        }
        EXPECT_EQ(c.user, run.device.UserName);
        EXPECT_EQ(c.password, run.device.Password);
        EXPECT_EQ(c.chosen.Guest, run.device.AuthenAsGuest);
        EXPECT_EQ(c.chosen.Remember, run.device.Remember);

        EXPECT_EQ(c.user, Setting(SettingsEntry::Username));
        EXPECT_EQ("", Setting(SettingsEntry::Password)) << "never the password in the settings file";
        EXPECT_EQ(c.authenAs, Setting(SettingsEntry::AuthenAs));
        EXPECT_EQ(c.remember, Setting(SettingsEntry::Remember));
        if (!c.chosen.Password.empty())
        {
            // The password must not appear anywhere in the file, under any key.
            EXPECT_EQ(wxString::npos, SettingsFileText().find(c.chosen.Password));
        }

        wxString kept;
        // The lookup uses the user name the record ended with; in the guest cases that is "Guest",
        // for which nothing may be kept.
        const bool found = credentials.Lookup(Mac, c.user, kept);
        EXPECT_EQ(c.kept != nullptr, found);
        if (c.kept)
        {
            EXPECT_EQ(c.kept, kept);
        }

        Announced next;
        SettingsStore settings;
        EXPECT_TRUE(DeviceChoices(settings, credentials).LoadAccount(next.device, true));
        EXPECT_EQ(c.nextUser, next.device.UserName);
        EXPECT_EQ(c.nextPassword, next.device.Password);
        EXPECT_EQ(c.chosen.Guest, next.device.AuthenAsGuest);
        EXPECT_EQ(c.chosen.Remember, next.device.Remember);
    }
}

TEST(DeviceChoices, NothingStoredLeavesTheRecordWithoutAccount)
{
    TempHome home;
    MemoryCredentialStore credentials;
    Announced run;
    SettingsStore settings;
    // Even with nothing stored, LoadAccount returns true: false is kept for a stored model that
    // differs from the device's, not for the lack of an account.
    EXPECT_TRUE(DeviceChoices(settings, credentials).LoadAccount(run.device, true));
    EXPECT_EQ("", run.device.UserName);
    EXPECT_FALSE(run.device.Remember);
    EXPECT_FALSE(run.device.AuthenAsGuest);
}

// An empty stored name is the guest account for DNS-SD devices only.
TEST(DeviceChoices, AnEmptyStoredNameIsTheGuestWhereAsked)
{
    for (bool emptyMeansGuest : {true, false})
    {
        SCOPED_TRACE(emptyMeansGuest);
        TempHome home;
        MemoryCredentialStore credentials;
        // An existing but empty Username entry; with no entry at all (previous test) the name
        // stays empty even though `true` is passed.
        SettingsStore().Config().Write(SettingsStore::DeviceKey(Mac, SettingsEntry::Username), wxString());
        Announced run;
        SettingsStore settings;
        EXPECT_TRUE(DeviceChoices(settings, credentials).LoadAccount(run.device, emptyMeansGuest));
        EXPECT_EQ(emptyMeansGuest ? "Guest" : "", run.device.UserName);
    }
}

TEST(DeviceChoices, AnotherModelUnderAStoredMacIsNotGivenTheAccount)
{
    TempHome home;
    MemoryCredentialStore credentials;
    credentials.Store(Mac, "bob", "s3cret");
    {
        SettingsStore settings;
        settings.Config().Write(SettingsStore::DeviceKey(Mac, SettingsEntry::Model), wxString("Torvik Duo"));
        settings.Config().Write(SettingsStore::DeviceKey(Mac, SettingsEntry::Username), wxString("bob"));
        settings.Config().Write(SettingsStore::DeviceKey(Mac, SettingsEntry::Remember), true);
    }
    Announced run;
    SettingsStore settings;
    // The stored model "Torvik Duo" differs from the announced "Torvik Quint", so LoadAccount
    // refuses, and the record gets neither the name nor the password held for bob.
    EXPECT_FALSE(DeviceChoices(settings, credentials).LoadAccount(run.device, true));
    EXPECT_EQ("", run.device.UserName);
    EXPECT_EQ("", run.device.Password);
    EXPECT_FALSE(run.device.Remember);
}

// What an announcement says the device is stays for the next run (Wake-on-LAN
// lists the devices by it), except over what another model left there: the
// second announcement below rewrites nothing.
TEST(DeviceChoices, AnAnnouncedDeviceIsRememberedUnlessAnotherModelIsStored)
{
    TempHome home;
    MemoryCredentialStore credentials;
    // Each call is a run of its own, with a fresh record and store, sharing only the settings file
    // and the credential store.
    const auto announce = [&](const char* model, const char* version, const char* name) {
        Announced run;
        run.device.Model = model;
        run.device.Version = version;
        run.device.DeviceName = name;
        SettingsStore settings;
        DeviceChoices(settings, credentials).LoadAnnouncedDevice(run.device);
    };
    announce("Torvik Quint", "2.1", "Office");
    announce("Torvik Duo", "9.9", "Lobby");
    EXPECT_EQ("Torvik Quint", Setting(SettingsEntry::Model));
    EXPECT_EQ("2.1", Setting(SettingsEntry::Version));
    EXPECT_EQ("Office", Setting(SettingsEntry::Name));
}

TEST(DeviceChoices, AVolumeIsUsedOverSmbUntilAnotherProtocolIsChosen)
{
    TempHome home;
    MemoryCredentialStore credentials;
    Announced run;
    VelShare& media = *run.device.Shares->FindByName("Media");
    SettingsStore settings;
    DeviceChoices choices(settings, credentials);
    // With no protocol stored, a volume reads back as "samba".
    choices.LoadVolume(Mac, media);
    EXPECT_EQ("samba", media.Protocol);

    // The loop ends on "samba", so the default is also stored explicitly and read back from the
    // file.
    for (const char* protocol : {"http", "ftp", "afp", "samba"})
    {
        SCOPED_TRACE(protocol);
        EXPECT_TRUE(choices.SaveProtocol(run.device, "Media", protocol));
        EXPECT_EQ(protocol, media.Protocol);
        VelShare next;
        next.ShareName = "Media";
        choices.LoadVolume(Mac, next);
        EXPECT_EQ(protocol, next.Protocol);
    }
    // Read as a device-level entry: Media's choice is not kept there, and Docs got none.
    EXPECT_EQ("<absent>", Setting("Docs")) << "the other volume";

    // Only the listed lowercase names are accepted, so "Samba" is refused like "nfs" and "". A
    // refused save leaves the record's protocol as it was.
    for (const char* refused : {"nfs", "", "Samba"})
    {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(choices.SaveProtocol(run.device, "Media", refused));
        EXPECT_EQ("samba", media.Protocol);
    }
    EXPECT_FALSE(choices.SaveProtocol(run.device, "", "ftp"));

    // A volume the record does not hold (yet) keeps its choice for the
    // listing that brings it.
    EXPECT_TRUE(choices.SaveProtocol(run.device, "Later", "ftp"));
    VelShare later;
    later.ShareName = "Later";
    choices.LoadVolume(Mac, later);
    EXPECT_EQ("ftp", later.Protocol);
}

TEST(DeviceChoices, TheAutoMountChoiceIsReadBackOnlyWhenStored)
{
    TempHome home;
    MemoryCredentialStore credentials;
    Announced run;
    SettingsStore settings;
    DeviceChoices choices(settings, credentials);
    VelShare& docs = *run.device.Shares->FindByName("Docs");
    for (bool on : {true, false})
    {
        SCOPED_TRACE(on);
        choices.SaveAutoMount(run.device, "Docs", on);
        EXPECT_EQ(on, docs.AutoMount);
        VelShare next;
        next.ShareName = "Docs";
        // The field starts opposite to the stored choice, so a match proves the value was read.
        next.AutoMount = !on;
        choices.LoadVolume(Mac, next);
        EXPECT_EQ(on, next.AutoMount);
    }
    VelShare unstored;
    unstored.ShareName = "Media";
    unstored.AutoMount = true;
    choices.LoadVolume(Mac, unstored);
    // Without a stored choice, LoadVolume leaves AutoMount untouched rather than resetting it to
    // false.
    EXPECT_TRUE(unstored.AutoMount) << "left as it was";
}

// A share may be named like any entry of its device: its choices live apart
// and neither side reads or overwrites the other's.
TEST(DeviceChoices, AShareNamedLikeADeviceEntryKeepsItsChoicesApart)
{
    // The names of the device's own entries and groups, including "modele", "Volumes", "protocol"
    // and "automountstr", which the old-format file below also uses.
    for (const char* name : {"Username", "password", "AuthenAs", "Remember", "modele", "version", "name", "Volumes",
                             "protocol", "automountstr"})
    {
        SCOPED_TRACE(name);
        TempHome home;
        MemoryCredentialStore credentials;
        Announced run;
        auto share = new VelShare;
        share->ShareName = name;
        run.device.Shares->Append(share);
        {
            SettingsStore settings;
            // The model is written first so that LoadAccount accepts the device afterwards; the
            // name checks that no share choice overwrote it.
            settings.Config().Write(SettingsStore::DeviceKey(Mac, SettingsEntry::Model), wxString("Torvik Quint"));
            settings.Config().Write(SettingsStore::DeviceKey(Mac, SettingsEntry::Name), wxString("Office"));
            DeviceChoices choices(settings, credentials);
            choices.SaveAccount(run.device, {"bob", "secret", false, true});
            EXPECT_TRUE(choices.SaveProtocol(run.device, name, "ftp"));
            choices.SaveAutoMount(run.device, name, true);
        }
        SettingsStore settings;
        DeviceChoices choices(settings, credentials);
        VelDevice next;
        next.MacAddress = Mac;
        next.Model = "Torvik Quint";
        ASSERT_TRUE(choices.LoadAccount(next, false)) << "the stored model is the device's";
        EXPECT_EQ("bob", next.UserName);
        EXPECT_EQ("secret", next.Password);
        EXPECT_TRUE(next.Remember);
        EXPECT_FALSE(next.AuthenAsGuest);
        EXPECT_EQ("Office", Setting(SettingsEntry::Name));
        VelShare volume;
        volume.ShareName = name;
        choices.LoadVolume(Mac, volume);
        EXPECT_EQ("ftp", volume.Protocol);
        EXPECT_TRUE(volume.AutoMount);
        VelShare other;
        other.ShareName = "Docs";
        choices.LoadVolume(Mac, other);
        // Docs received no choice, so it still reads the defaults: samba and no auto-mount.
        EXPECT_EQ("samba", other.Protocol);
        EXPECT_FALSE(other.AutoMount);
    }
}

// Whatever characters a share's name holds, it is one key of the settings
// file, read back as written, and no two names (but for letter case, as SMB
// compares them) share one.
TEST(DeviceChoices, AnyShareNameKeepsItsOwnChoiceInTheFile)
{
    TempHome home;
    MemoryCredentialStore credentials;
    Announced run;
    // The names cover path separators and their escaped forms ("a/b" against "a%2Fb", "%41"
    // against "A"), INI syntax, dot names, edge spaces, non-ASCII text, and a name with newlines
    // that, written raw, would forge a group and a Username line.
    const std::vector<wxString> names = {
        "a/b", "a%2Fb", "a=b", "[x]", "a]b", ".", "..", "a.b", "trail ", " lead", "!bang", "#hash", ";semi",
        "back\\slash", "q\"uote", wxString::FromUTF8("caf\xC3\xA9"), wxString::FromUTF8("\xE6\x97\xA5\xE6\x9C\xAC"),
        "%41", "A", "Docs\n[02:10:20:11:22:33]\nUsername=eve", "a b", "Volumes/x", "*",
    };
    const char* const protocols[] = {"http", "ftp", "afp"};
    std::set<wxString> keys;
    {
        SettingsStore settings;
        DeviceChoices choices(settings, credentials);
        // The device gets an account first, so the check at the end can see that Username stayed
        // "bob".
        choices.SaveAccount(run.device, {"bob", "", false, false});
        for (size_t i = 0; i < names.size(); ++i)
        {
            // Keys are compared after lowering, so no two of these names may map to one key even
            // ignoring case.
            EXPECT_TRUE(keys.insert(SettingsStore::VolumeKeyName(names[i]).Lower()).second) << names[i];
            // i % 3 and i % 2 give neighbouring names different choices, so a key mixed up between
            // two names shows as a wrong value.
            EXPECT_TRUE(choices.SaveProtocol(run.device, names[i], protocols[i % 3])) << names[i];
            choices.SaveAutoMount(run.device, names[i], i % 2 == 0);
        }
    }
    SettingsStore settings;
    DeviceChoices choices(settings, credentials);
    for (size_t i = 0; i < names.size(); ++i)
    {
        VelShare volume;
        volume.ShareName = names[i];
        choices.LoadVolume(Mac, volume);
        EXPECT_EQ(protocols[i % 3], volume.Protocol) << names[i];
        EXPECT_EQ(i % 2 == 0, volume.AutoMount) << names[i];
    }
    EXPECT_EQ("bob", Setting(SettingsEntry::Username));
    // The newline name must be stored escaped, with no Username=eve line in the file.
    EXPECT_EQ(wxNOT_FOUND, SettingsFileText().Find("Username=eve")) << "a name wrote a line of its own";
}

// A settings file of an older version, where the volumes' choices sat beside
// the device's entries: the first read moves them, and nothing is lost.
TEST(DeviceChoices, ChoicesStoredTheOldWayAreMovedOnFirstRead)
{
    TempHome home;
    {
        // The old layout: protocols as entries beside the device's own (a%2Fb being the escaped
        // "a/b"), and auto-mount choices in one group per share. Later has both an old entry and a
        // new-layout one.
        wxFFile file(SettingsStore::DefaultPath(), "w");
        file.Write("[02:10:20:11:22:33]\n"
                   "Username=bob\n"
                   "modele=Torvik Quint\n"
                   "name=Office\n"
                   "Media=ftp\n"
                   "Docs=http\n"
                   "a%2Fb=afp\n"
                   "Later=afp\n"
                   "Odd=something else\n"
                   "[02:10:20:11:22:33/Docs]\n"
                   "automountstr=1\n"
                   "[02:10:20:11:22:33/Media]\n"
                   "automountstr=0\n"
                   "[02:10:20:11:22:33/Volumes]\n"
                   "automountstr=1\n"
                   "[02:10:20:11:22:33/Volumes/Later]\n"
                   "protocol=http\n");
    }
    MemoryCredentialStore credentials;
    {
        SettingsStore settings;
        DeviceChoices choices(settings, credentials);
        const struct
        {
            const char* share;
            const char* protocol;
            bool autoMount;
        } cases[] = {
            {"Media", "ftp", false}, {"Docs", "http", true}, {"a/b", "afp", false},
            // Chosen again since the move began: the newer choice stays.
            {"Later", "http", false}, {"Volumes", "samba", true}, {"Other", "samba", false},
        };
        for (const auto& c : cases)
        {
            VelShare volume;
            volume.ShareName = c.share;
            choices.LoadVolume(Mac, volume);
            EXPECT_EQ(c.protocol, volume.Protocol) << c.share;
            EXPECT_EQ(c.autoMount, volume.AutoMount) << c.share;
        }
    }
    EXPECT_EQ("bob", Setting(SettingsEntry::Username));
    EXPECT_EQ("Torvik Quint", Setting(SettingsEntry::Model));
    EXPECT_EQ("Office", Setting(SettingsEntry::Name));
    // "something else" is no protocol, so the entry is not taken for a volume's and is left in
    // place.
    EXPECT_EQ("something else", Setting("Odd")) << "not a protocol: not a volume's, left alone";
    for (const char* gone : {"Media", "Docs", "a%2Fb", "Later", "Docs/automountstr", "Media/automountstr",
                             "Volumes/automountstr"})
        EXPECT_EQ("<absent>", Setting(gone)) << gone;
    // Once its contents have moved, the old per-share group is gone as well.
    EXPECT_FALSE(SettingsStore().Config().HasGroup(SettingsStore::DeviceKey(Mac, "Docs")));
    // Media's protocol now sits under the new per-share key.
    EXPECT_EQ("ftp", SettingsStore().Config().Read(SettingsStore::ShareProtocolKey(Mac, "Media"), "<absent>"));
}
