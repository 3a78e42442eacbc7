// The application's credential store (BackgroundCredentialStore) against the
// real thing: a gnome-keyring-daemon in a private D-Bus session (the
// secret-service tests), the same keyring locked with an unlock prompt that
// is never answered (secret-service-locked), and a bus without any Secret
// Service (the unit tests).
#include "support/EventSink.h"
#include "support/ListingRecorder.h"
#include "support/TempHome.h"
#include "support/LegacyAccount.h"

#include "core/credentials/BackgroundCredentialStore.h"
#include "core/credentials/SecretServiceCredentialStore.h"
#include "core/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Flag(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value == '1';
}

bool SecretServiceExpected()
{
    return Flag("VANTREL_EXPECT_SECRET_SERVICE");
}

// with-keyring --locked: carol's password on 02:10:20:11:22:77 is in the
// locked keyring, and its unlock prompts are never answered.
bool KeyringLocked()
{
    return Flag("VANTREL_KEYRING_LOCKED");
}

wxString FilePassword(const wxString& mac)
{
    return SettingsStore().Config().Read(SettingsStore::DeviceKey(mac, SettingsEntry::Password), "<absent>");
}

// The password the store gives once it has asked the keyring ("<none>" when
// it has none, "<no answer>" when it did not answer within `seconds`).
wxString LookedUp(BackgroundCredentialStore& store, const wxString& mac, const wxString& user, double seconds = 20)
{
    wxString result = "<no answer>";
    bool answered = false;
    store.WhenLookedUp(mac, user, [&](bool found, const wxString& password) {
        answered = true;
        result = found ? password : wxString("<none>");
    });
    EventSink::WaitUntil([&] { return answered; }, seconds);
    return result;
}
} // namespace

TEST(SecretServiceBackground, OldPasswordMovesOnceAndIsFoundAfterARestart)
{
    if (!SecretServiceExpected() || KeyringLocked())
        GTEST_SKIP() << "needs an unlocked Secret Service";
    TempHome home;
    WriteLegacyAccount("02:10:20:11:22:66", "erin", "moved-once");
    {
        BackgroundCredentialStore store;
        SettingsStore().MoveLegacyPasswords(store);
        ASSERT_TRUE(EventSink::WaitUntil([] { return FilePassword("02:10:20:11:22:66") == "<absent>"; }, 20));
        EXPECT_TRUE(store.IsPersistent());
    }
    // The next start: nothing left to move, the keyring has it, under the
    // normalised MAC whatever case the device announces.
    BackgroundCredentialStore restarted;
    SettingsStore().MoveLegacyPasswords(restarted);
    EXPECT_EQ("moved-once", LookedUp(restarted, "02:10:20:11:22:66", "erin"));
    BackgroundCredentialStore again;
    EXPECT_EQ("moved-once", LookedUp(again, "02-10-20-11-22-66", "erin"));
    wxString why;
    auto keyring = SecretServiceCredentialStore::Connect(why);
    ASSERT_NE(nullptr, keyring) << why;
    keyring->Erase("02:10:20:11:22:66", "erin");
}

TEST(SecretServiceBackground, WithoutSecretServiceTheFilePasswordServesTheSessionAndStays)
{
    if (SecretServiceExpected())
        GTEST_SKIP() << "a Secret Service answers in this run";
    TempHome home;
    WriteLegacyAccount("02:10:20:11:22:67", "fred", "only-in-file");
    testing::internal::CaptureStderr();
    {
        BackgroundCredentialStore store;
        SettingsStore().MoveLegacyPasswords(store);
        EXPECT_EQ("only-in-file", LookedUp(store, "02:10:20:11:22:67", "fred"));
        // Asked after the move: its answer comes once the move is through.
        EXPECT_EQ("<none>", LookedUp(store, "02:10:20:11:22:99", "nobody"));
        EXPECT_FALSE(store.IsPersistent());
    }
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, diagnostic.find("this session only")) << diagnostic;
    EXPECT_EQ("only-in-file", FilePassword("02:10:20:11:22:67"));
}

// The keyring is locked and its unlock prompt is never answered: nothing
// the program does waits for it. A guest device is listed at once; a device
// whose password is in the locked keyring is listed without it after the
// bound, with one line; closing the store does not wait either.
TEST(SecretServiceLocked, NothingWaitsForAPromptNobodyAnswers)
{
    if (!KeyringLocked())
        GTEST_SKIP() << "needs a keyring whose prompts are never answered";
    TempHome home;
    WriteLegacyAccount("02:10:20:11:22:78", "dave", "old-file-pw");

    auto store = std::make_unique<BackgroundCredentialStore>(&CredentialStore::CreateDefault, 1500ms);
    ListingRecorder recorder(*store);
    const auto& listings = recorder.listings;

    const auto begin = Clock::now();
    SettingsStore().MoveLegacyPasswords(*store);
    SettingsStore().Config().Write(SettingsStore::DeviceKey("02:10:20:11:22:77", SettingsEntry::Username), "carol");
    testing::internal::CaptureStderr();
    recorder.dispatcher.Dispatch(ListingRecorder::Resolved("Locked account", "02:10:20:11:22:77"));
    recorder.dispatcher.Dispatch(ListingRecorder::Resolved("Guest", "02:10:20:11:22:79"));
    EXPECT_LT(Clock::now() - begin, 1s);
    ASSERT_EQ(1u, listings.size());
    EXPECT_EQ("02:10:20:11:22:79", listings[0].mac);

    // The old file's password serves the session; the file keeps it while
    // the keyring cannot take it.
    wxString password;
    EXPECT_TRUE(store->Lookup("02:10:20:11:22:78", "dave", password));
    EXPECT_EQ("old-file-pw", password);

    const bool listed = EventSink::WaitUntil([&] { return listings.size() == 2; }, 10);
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(listed);
    EXPECT_EQ("02:10:20:11:22:77", listings[1].mac);
    EXPECT_EQ("", listings[1].password);
    EXPECT_EQ(1, std::count(diagnostic.begin(), diagnostic.end(), '\n')) << diagnostic;
    EXPECT_NE(std::string::npos, diagnostic.find("carol")) << diagnostic;
    EXPECT_EQ("old-file-pw", FilePassword("02:10:20:11:22:78"));

    const auto closing = Clock::now();
    store.reset();
    EXPECT_LT(Clock::now() - closing, 1s);
}
