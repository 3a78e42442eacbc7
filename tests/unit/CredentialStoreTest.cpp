/*
 * Tests the credential stores: the memory store, whichever store CredentialStore::CreateDefault
 * picks, and the Secret Service store with its migration of passwords from old settings.
 * ExerciseStore runs the same store, lookup, overwrite and erase steps on any store, and erases
 * what it wrote at the end. Tests that need a real keyring skip unless
 * VANTREL_EXPECT_SECRET_SERVICE starts with '1'. The default-store test checks persistence and the
 * stderr diagnostic against that same variable.
 */
#include "support/TempHome.h"

#include "core/credentials/CredentialStore.h"
#include "core/credentials/MemoryCredentialStore.h"
#include "core/credentials/SecretServiceCredentialStore.h"
#include "core/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Every store keys passwords by device and user, and forgets on request.
void ExerciseStore(CredentialStore& store)
{
    const wxString mac = "02:10:20:11:22:33";
    const wxString other = "02:10:20:11:22:44";
    // The password holds a space, a non-ASCII character, a quote, a dollar sign and a backtick, so
    // a store must hand back the exact text whatever escaping it does on the way.
    const wxString password = wxString::FromUTF8("pa ss\xC3\xA9\"$`word");
    ASSERT_TRUE(store.Store(mac, "bob", password));
    ASSERT_TRUE(store.Store(mac, "alice", "alice-pw"));
    ASSERT_TRUE(store.Store(other, "bob", "other-pw"));

    wxString found;
    ASSERT_TRUE(store.Lookup(mac, "bob", found));
    EXPECT_EQ(password, found);
    ASSERT_TRUE(store.Lookup(mac, "alice", found));
    EXPECT_EQ("alice-pw", found);
    ASSERT_TRUE(store.Lookup(other, "bob", found));
    EXPECT_EQ("other-pw", found);
    // A user never stored for this device is reported missing rather than matched to another
    // user's entry.
    EXPECT_FALSE(store.Lookup(mac, "carol", found));

    // Storing under an existing device and user replaces the password instead of adding a second
    // entry.
    ASSERT_TRUE(store.Store(mac, "bob", "changed"));
    ASSERT_TRUE(store.Lookup(mac, "bob", found));
    EXPECT_EQ("changed", found);

    EXPECT_TRUE(store.Erase(mac, "bob"));
    EXPECT_FALSE(store.Lookup(mac, "bob", found));
    EXPECT_TRUE(store.Lookup(mac, "alice", found));
    // Erasing an entry that does not exist still counts as success.
    EXPECT_TRUE(store.Erase(mac, "nobody"));

    // The last entries are erased, with results ignored, so a persistent keyring is left without
    // this test's passwords.
    store.Erase(mac, "alice");
    store.Erase(other, "bob");
}

bool SecretServiceExpected()
{
    // Only the first character is checked. Unset or empty means no Secret Service is expected;
    // "1", or anything starting with it, means one is.
    const char* expected = std::getenv("VANTREL_EXPECT_SECRET_SERVICE");
    return expected && *expected == '1';
}
} // namespace

TEST(CredentialStore, MemoryStoreKeepsPasswordsPerDeviceAndUser)
{
    MemoryCredentialStore store;
    EXPECT_FALSE(store.IsPersistent());
    ExerciseStore(store);
}

// The test command runs this suite twice: on a bus without any Secret
// Service, and inside a private D-Bus session with gnome-keyring-daemon.
TEST(CredentialStore, DefaultStoreFollowsTheSecretServiceAvailability)
{
    // Stderr is captured across creation and two IsPersistent calls. The second call lets the
    // one-line check below catch a diagnostic printed again on each call.
    testing::internal::CaptureStderr();
    std::unique_ptr<CredentialStore> store = CredentialStore::CreateDefault();
    ASSERT_NE(nullptr, store);
    const bool persistent = store->IsPersistent();
    store->IsPersistent();
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    if (SecretServiceExpected())
    {
        EXPECT_TRUE(persistent);
        EXPECT_EQ("", diagnostic);
    }
    else
    {
        EXPECT_FALSE(persistent);
        // Without a keyring, exactly one diagnostic line must appear, and it must mention "this
        // session only".
        EXPECT_NE(std::string::npos, diagnostic.find("this session only")) << diagnostic;
        EXPECT_EQ(1, std::count(diagnostic.begin(), diagnostic.end(), '\n'));
    }
    // Whichever store was picked must still behave like any other store.
    ExerciseStore(*store);
}

TEST(CredentialStore, SecretServiceRoundTripSurvivesANewConnection)
{
    if (!SecretServiceExpected())
        GTEST_SKIP() << "no Secret Service in this run";
    wxString why;
    {
        auto first = SecretServiceCredentialStore::Connect(why);
        ASSERT_NE(nullptr, first) << why;
        ASSERT_TRUE(first->Store("02:00:00:00:00:01", "bob", "kept"));
    }
    auto second = SecretServiceCredentialStore::Connect(why);
    ASSERT_NE(nullptr, second) << why;
    wxString found;
    ASSERT_TRUE(second->Lookup("02:00:00:00:00:01", "bob", found));
    EXPECT_EQ("kept", found);
    EXPECT_TRUE(second->Erase("02:00:00:00:00:01", "bob"));
    EXPECT_FALSE(second->Lookup("02:00:00:00:00:01", "bob", found));
}

TEST(SecretServiceMigration, PasswordOfAnOlderSettingsFileMovesIntoTheKeyring)
{
    if (!SecretServiceExpected())
        GTEST_SKIP() << "no Secret Service in this run";
    TempHome home;
    {
        SettingsStore settings;
        settings.Config().Write("/02:00:00:00:00:07/Username", "carol");
        settings.Config().Write("/02:00:00:00:00:07/Password", "from-old-file");
    }
    std::unique_ptr<CredentialStore> keyring = CredentialStore::CreateDefault();
    ASSERT_TRUE(keyring->IsPersistent());
    SettingsStore().MoveLegacyPasswords(*keyring);

    // A fresh SettingsStore shows the Password entry is no longer there once it has moved into the
    // keyring.
    EXPECT_FALSE(SettingsStore().Config().HasEntry("/02:00:00:00:00:07/Password"));
    wxString found;
    ASSERT_TRUE(SecretServiceCredentialStore::Connect(found)->Lookup("02:00:00:00:00:07", "carol", found));
    EXPECT_EQ("from-old-file", found);
    // Erased so the keyring keeps nothing from this test.
    keyring->Erase("02:00:00:00:00:07", "carol");
}
