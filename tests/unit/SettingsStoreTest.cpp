/*
 * These tests check the settings store against a temporary home folder. They cover where the file
 * lives, its owner-only permission bits after each save, letter-case-blind key lookup, tolerance
 * of missing or damaged files, lookup of an address by a stored name, the list of remembered
 * sleeping devices, and containment of network-supplied names inside their device's group. They
 * also cover moving legacy passwords into a credential store. Most tests write through one
 * SettingsStore inside a block and read back through a new one, and the file is only checked once
 * the writing store has gone out of scope. The helpers read raw bytes and modes, so the file on
 * disk is judged apart from the store's own parsing.
 */
#include "support/TempHome.h"

#include "core/credentials/MemoryCredentialStore.h"
#include "core/settings/SettingsStore.h"
#include "core/model/VelListDevice.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <sys/stat.h>

namespace
{
mode_t ModeOf(const wxString& path)
{
    // On failure the function returns 0, so a missing file never compares equal to 0600.
    struct stat info;
    if (::stat(path.fn_str(), &info) != 0)
        return 0;
    // The 07777 mask keeps the set-id, sticky and permission bits and drops the file-type bits
    // that st_mode also carries.
    return info.st_mode & 07777;
}

std::string ReadBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString ignored;
    std::string bytes;
    char buffer[4096];
    size_t got;
    // The file is read in 4096-byte chunks into a std::string with no text conversion, so zero
    // bytes and invalid encodings survive for an exact comparison.
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    return bytes;
}

// The mode defaults to 0600, so the damaged-file test starts from an owner-only file and any later
// change comes from the store.
void WriteBytes(const wxString& path, const std::string& bytes, mode_t mode = 0600)
{
    {
        // The inner block closes and flushes the file before its mode is changed.
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
    }
    ::chmod(path.fn_str(), mode);
}

void StoreDevice(SettingsStore& settings, const wxString& mac, const wxString& name, const wxString& model)
{
    // An empty name writes no Name entry at all, which is how the wakeable-devices test stores a
    // device without a name.
    if (!name.empty())
        settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::Name), name);
    settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::Model), model);
}

// A Secret Service stand-in: persistent, and able to refuse.
class PersistentStore : public MemoryCredentialStore
{
public:
    bool refuse = false;
    bool Store(const wxString& mac, const wxString& user, const wxString& password) override
    {
        // When refuse is set, the call fails before the in-memory store is touched, so nothing is
        // kept.
        return !refuse && MemoryCredentialStore::Store(mac, user, password);
    }
    bool IsPersistent() const override
    {
        // Every query is counted, so a test can prove the persistence check was never made; asked
        // is mutable because this method is const.
        ++asked;
        return true;
    }
    mutable int asked = 0;
};
} // namespace

class SettingsStoreTest : public testing::Test
{
protected:
    TempHome home;
    // The path is computed on each call, so it follows the temporary home set up by the home
    // member.
    wxString File() const { return SettingsStore::DefaultPath(); }
};

TEST_F(SettingsStoreTest, LivesInTheHomeFolder)
{
    EXPECT_EQ(home.File(".Vantrel"), File());
}

TEST_F(SettingsStoreTest, FileIsOwnerOnlyWhenCreatedAndAfterEveryRewrite)
{
    {
        SettingsStore settings;
        settings.Config().Write("/00:11:22:33:44:55/Username", "bob");
    }
    ASSERT_TRUE(wxFileExists(File()));
    // This checks the mode at creation; the loop below checks it again after rewrites of an
    // existing file.
    EXPECT_EQ(0600u, ModeOf(File()));

    for (int round = 0; round < 2; ++round)
    {
        SettingsStore settings;
        // The two rounds write different values, so each pass really rewrites the file.
        settings.Config().Write("/ActivateBuble", round == 0);
    }
    EXPECT_EQ(0600u, ModeOf(File()));

    // A file left readable by others (an older version, an editor) is tightened at the next save.
    ::chmod(File().fn_str(), 0644);
    {
        SettingsStore settings;
        settings.Config().Write("/Vossel", 1);
    }
    EXPECT_EQ(0600u, ModeOf(File()));
    // A new store must read back the value, proving the save after tightening the mode actually
    // wrote data.
    EXPECT_EQ(1, SettingsStore().Config().ReadLong("/Vossel", 0));
}

TEST_F(SettingsStoreTest, NamesAreComparedWithoutRegardToCase)
{
    {
        SettingsStore settings;
        // The entries are written in capitals or mixed case and read back below through the
        // canonical key names and a lower-case address.
        settings.Config().Write("/VOSSEL", 1);
        settings.Config().Write("/AA:BB:CC:DD:EE:FF/UserName", "alice");
    }
    SettingsStore settings;
    EXPECT_EQ(1, settings.Config().ReadLong(SettingsEntry::Vossel, 0));
    EXPECT_EQ("alice", settings.Config().Read(SettingsStore::DeviceKey("aa:bb:cc:dd:ee:ff", SettingsEntry::Username)));
}

TEST_F(SettingsStoreTest, MissingEmptyOrCorruptFilesReadAsEmptyAndAreLeftAlone)
{
    {
        SettingsStore settings;
        EXPECT_EQ(0, settings.Config().ReadLong(SettingsEntry::Vossel, 0));
        EXPECT_FALSE(settings.Config().ReadBool(SettingsEntry::ActivateBuble, false));
    }
    // Opening a store and reading from it must not create the file.
    EXPECT_FALSE(wxFileExists(File())) << "reading must not create the file";

    // Each byte string is written as the whole file in turn; the explicit length keeps the
    // embedded zero bytes that a C-string literal would cut off.
    const std::string damaged[] = {
        "",
        std::string("\xff\xfe\x00\x01garbage\x00\x80\x81", 12),
        "[unterminated group\n=no key\nVossel\n[]]]\n",
        "Vossel=1\n[00:11:22:33:44:55\nname=x\n",
    };
    for (const std::string& bytes : damaged)
    {
        WriteBytes(File(), bytes);
        {
            // The store is opened, used for three kinds of reads, then destroyed; unchanged bytes
            // afterwards show that destroying a store that was only read from writes nothing back.
            SettingsStore settings;
            settings.Config().ReadLong(SettingsEntry::Vossel, 0);
            settings.MacForStoredName("x");
            // An empty device list means no remembered device is excluded as already listed.
            settings.StoredWakeableDevices(VelListDevice());
        }
        EXPECT_EQ(bytes, ReadBytes(File())) << "reading must leave the file's bytes as they were";
    }
}

TEST_F(SettingsStoreTest, MacForStoredNameMatchesNamesWithoutRegardToCase)
{
    {
        SettingsStore settings;
        StoreDevice(settings, "00:00:00:00:00:01", "Cellar", "SK");
        StoreDevice(settings, "00:00:00:00:00:02", "Office", "Torvik Quint");
        // The names Office and office differ only in case; the lookup below must pick address 02
        // over 03.
        StoreDevice(settings, "00:00:00:00:00:03", "office", "Torvik Quint");
    }
    SettingsStore settings;
    EXPECT_EQ("00:00:00:00:00:02", settings.MacForStoredName("OFFICE"));
    EXPECT_EQ("00:00:00:00:00:01", settings.MacForStoredName("cellar"));
    // When nothing matches, the input comes back unchanged, whether it looks like a name or like
    // an address.
    EXPECT_EQ("Attic", settings.MacForStoredName("Attic"));
    EXPECT_EQ("02-aa-bb-cc-dd-ee", settings.MacForStoredName("02-aa-bb-cc-dd-ee"));
}

TEST_F(SettingsStoreTest, MacForStoredNameOfAnEmptyStoreIsTheNameItself)
{
    SettingsStore settings;
    EXPECT_EQ("Office", settings.MacForStoredName("Office"));
}

TEST_F(SettingsStoreTest, StoredWakeableDevicesOffersRememberedSleepersOnly)
{
    {
        SettingsStore settings;
        StoreDevice(settings, "00:00:00:00:00:01", "Quint", "Torvik Quint");
        StoreDevice(settings, "00:00:00:00:00:02", "Duo", "Torvik Duo");
        StoreDevice(settings, "00:00:00:00:00:03", "", "Orin Network");
        StoreDevice(settings, "00:00:00:00:00:04", "Online", "Tower Network");
        StoreDevice(settings, "00:00:00:00:00:05", "Rack", "Tower Network");
        // This top-level entry sits outside any device group and must not show up as a device.
        settings.Config().Write("/Vossel", 0);
    }
    VelListDevice listed;
    auto online = new VelDevice;
    online->MacAddress = "00:00:00:00:00:04";
    listed.Append(online);

    SettingsStore settings;
    // Of the five devices, 04 is dropped because it is in the current list and 02 because of its
    // model. The rest are offered as "name (address)" in address order, and the unnamed 03 gives a
    // leading space.
    const wxArrayString offered = settings.StoredWakeableDevices(listed);
    ASSERT_EQ(3u, offered.size());
    EXPECT_EQ("Quint (00:00:00:00:00:01)", offered[0]);
    EXPECT_EQ(" (00:00:00:00:00:03)", offered[1]);
    EXPECT_EQ("Rack (00:00:00:00:00:05)", offered[2]);
}

TEST_F(SettingsStoreTest, NamesFromTheNetworkStayInsideTheirDevicesGroup)
{
    const wxString mac = "00:11:22:33:44:55";
    {
        SettingsStore settings;
        settings.Config().Write(SettingsEntry::Vossel, 1);
        // These names contain .. and /, and each key built from them must stay inside this
        // device's group.
        settings.Config().Write(SettingsStore::ShareProtocolKey(mac, "../Vossel"), "ftp");
        settings.Config().Write(SettingsStore::ShareProtocolKey(mac, ".."), "ftp");
        settings.Config().Write(SettingsStore::AutoMountKey(mac, "a/b"), true);
        settings.Config().Write(SettingsStore::DeviceKey("..", SettingsEntry::Name), "evil");
    }
    SettingsStore settings;
    EXPECT_EQ(1, settings.Config().ReadLong(SettingsEntry::Vossel, 0));
    // The device key for the address ".." must not have climbed to the root and written /name
    // there.
    EXPECT_FALSE(settings.Config().HasEntry("/name"));
    // The odd name is still stored and reads back through the same key builder.
    EXPECT_EQ("ftp", settings.Config().Read(SettingsStore::ShareProtocolKey(mac, "../Vossel")));
    EXPECT_TRUE(settings.Config().ReadBool(SettingsStore::AutoMountKey(mac, "a/b"), false));
    // The share name a/b must not create a nested group a under the device.
    EXPECT_FALSE(settings.Config().HasGroup(SettingsStore::DeviceKey(mac, "a")));
}

TEST_F(SettingsStoreTest, LegacyPasswordsMoveToAPersistentStoreAndLeaveTheFile)
{
    {
        SettingsStore settings;
        settings.Config().Write("/00:00:00:00:00:01/Username", "bob");
        settings.Config().Write("/00:00:00:00:00:01/Password", "s3cret");
        settings.Config().Write("/00:00:00:00:00:02/Username", "Guest");
        // An empty password is not moved, as the lookup below shows.
        settings.Config().Write("/00:00:00:00:00:02/Password", "");
    }
    PersistentStore keyring;
    SettingsStore().MoveLegacyPasswords(keyring);

    wxString password;
    ASSERT_TRUE(keyring.Lookup("00:00:00:00:00:01", "bob", password));
    EXPECT_EQ("s3cret", password);
    EXPECT_FALSE(keyring.Lookup("00:00:00:00:00:02", "Guest", password));
    // The file is checked as raw bytes: both the password value and its key must be gone, while
    // the username stays.
    const std::string bytes = ReadBytes(File());
    EXPECT_EQ(std::string::npos, bytes.find("s3cret"));
    EXPECT_EQ(std::string::npos, bytes.find("Password"));
    EXPECT_NE(std::string::npos, bytes.find("bob"));
}

TEST_F(SettingsStoreTest, LegacyPasswordsStayWhenTheyCannotBeMoved)
{
    {
        SettingsStore settings;
        settings.Config().Write("/00:00:00:00:00:01/Username", "bob");
        settings.Config().Write("/00:00:00:00:00:01/Password", "s3cret");
    }
    PersistentStore refusing;
    refusing.refuse = true;
    // A persistent store that refuses the write, then the plain in-memory store, each leave the
    // password in the file.
    SettingsStore().MoveLegacyPasswords(refusing);
    MemoryCredentialStore sessionOnly;
    SettingsStore().MoveLegacyPasswords(sessionOnly);

    EXPECT_EQ("s3cret", SettingsStore().Config().Read("/00:00:00:00:00:01/Password"));
}

TEST_F(SettingsStoreTest, WithoutLegacyPasswordsTheCredentialStoreIsNotAsked)
{
    {
        SettingsStore settings;
        settings.Config().Write("/00:00:00:00:00:01/Username", "bob");
    }
    PersistentStore keyring;
    SettingsStore().MoveLegacyPasswords(keyring);
    // With no Password entries, even the persistence check must be skipped.
    EXPECT_EQ(0, keyring.asked) << "start-up must not wait on the Secret Service for nothing";
}
