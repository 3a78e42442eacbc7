// The application's credential store against a keyring that takes its time:
// a stand-in store whose calls block until the test lets them through, as a
// locked keyring's do while its unlock prompt waits.
#include "support/EventSink.h"
#include "support/ListingRecorder.h"
#include "support/TempHome.h"
#include "support/LegacyAccount.h"

#include "core/credentials/BackgroundCredentialStore.h"
#include "core/credentials/MemoryCredentialStore.h"
#include "core/settings/SettingsStore.h"
#include "core/model/VelEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
using namespace std::chrono_literals;

// Shared by the test and the store it hands over (the store lives on the
// keyring thread, possibly longer than the test).
struct Gate
{
    // This lets every blocked call and every later call through; nothing here sets open back to
    // false.
    void Open()
    {
        std::lock_guard<std::mutex> guard(lock);
        open = true;
        changed.notify_all();
    }
    // The caller is counted before it blocks, so the test can wait until a call has reached the
    // keyring while it is still held. The wait predicate makes spurious wakeups harmless.
    void Pass()
    {
        std::unique_lock<std::mutex> guard(lock);
        ++waiting;
        changed.wait(guard, [&] { return open; });
    }
    // What reached the "keyring", from either side.
    bool Kept(const wxString& mac, const wxString& user, wxString& password)
    {
        // Taking the gate's mutex keeps the test thread and the keyring thread from touching the
        // memory store at once.
        std::lock_guard<std::mutex> guard(lock);
        return kept.Lookup(mac, user, password);
    }
    bool Keep(const wxString& mac, const wxString& user, const wxString& password)
    {
        std::lock_guard<std::mutex> guard(lock);
        return kept.Store(mac, user, password);
    }

    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    // This is atomic so the test can poll it without the lock while a keyring call waits inside
    // Pass.
    std::atomic<int> waiting{0};
    // IsPersistent reports this value; a test sets it false for a keyring that keeps nothing
    // lasting.
    std::atomic<bool> persistent{true};
    MemoryCredentialStore kept;
};

// Every call except IsPersistent waits at the gate first, then works on the gate's shared memory
// store. Stores made by separate BackgroundCredentialStore instances therefore see the same
// passwords.
class GatedStore : public CredentialStore
{
public:
    explicit GatedStore(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
    bool Store(const wxString& mac, const wxString& user, const wxString& password) override
    {
        m_gate->Pass();
        return m_gate->Keep(mac, user, password);
    }
    bool Lookup(const wxString& mac, const wxString& user, wxString& password) override
    {
        m_gate->Pass();
        return m_gate->Kept(mac, user, password);
    }
    bool Erase(const wxString&, const wxString&) override
    {
        m_gate->Pass();
        return true;
    }
    bool IsPersistent() const override { return m_gate->persistent; }

private:
    std::shared_ptr<Gate> m_gate;
};

struct KeyringThread : testing::Test
{
    // The factory copies the shared pointer, so the store it builds keeps the gate alive even if
    // it outlives the fixture. The bound is how long a lookup waits before giving up.
    std::unique_ptr<BackgroundCredentialStore> MakeStore(std::chrono::milliseconds bound = 10s)
    {
        return std::make_unique<BackgroundCredentialStore>(
            [gate = gate] { return std::make_unique<GatedStore>(gate); }, bound);
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    TempHome home;
};

const char* const Mac = "02:10:20:11:22:33";

// This reads the settings file itself for a password entry under the device's key.
bool FileHoldsPassword(const wxString& mac)
{
    return SettingsStore().Config().HasEntry(SettingsStore::DeviceKey(mac, SettingsEntry::Password));
}
} // namespace

TEST_F(KeyringThread, MovingOldPasswordsNeverWaitsAndRemovesAnEntryOnlyOnceStored)
{
    WriteLegacyAccount(Mac, "bob", "from-old-file");
    auto store = MakeStore();
    const auto begin = std::chrono::steady_clock::now();
    // The move must return quickly even though the keyring call behind it is blocked at the gate.
    SettingsStore().MoveLegacyPasswords(*store);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);

    // Used for the session at once, still in the file while the keyring waits.
    wxString found;
    EXPECT_TRUE(store->Lookup(Mac, "bob", found));
    EXPECT_EQ("from-old-file", found);
    // The test waits until the move has reached the keyring, then a little longer, to show the
    // file entry stays while the keyring has not answered.
    ASSERT_TRUE(EventSink::WaitUntil([&] { return gate->waiting == 1; }));
    EventSink::WaitUntil([] { return false; }, 0.2);
    EXPECT_TRUE(FileHoldsPassword(Mac));

    gate->Open();
    ASSERT_TRUE(EventSink::WaitUntil([&] { return !FileHoldsPassword(Mac); }));
    ASSERT_TRUE(gate->Kept(Mac, "bob", found));
    EXPECT_EQ("from-old-file", found);
    EXPECT_TRUE(store->IsPersistent());
}

TEST_F(KeyringThread, WithoutALastingStoreTheFilePasswordIsUsedAndKept)
{
    WriteLegacyAccount(Mac, "bob", "from-old-file");
    // With a store that keeps nothing lasting, the password is left in the file and still answered
    // from it.
    gate->persistent = false;
    gate->Open();
    auto store = MakeStore();
    SettingsStore().MoveLegacyPasswords(*store);
    ASSERT_TRUE(EventSink::WaitUntil([&] { return gate->waiting == 1; }));
    EventSink::WaitUntil([] { return false; }, 0.3);
    EXPECT_TRUE(FileHoldsPassword(Mac));
    EXPECT_EQ("from-old-file", SettingsStore().Config().Read(SettingsStore::DeviceKey(Mac, "Password"), ""));

    bool answered = false;
    wxString password;
    store->WhenLookedUp(Mac, "bob", [&](bool found, const wxString& given) {
        answered = found;
        password = given;
    });
    // The answer arrives before WhenLookedUp returns, from the password already held for the
    // session.
    EXPECT_TRUE(answered);
    EXPECT_EQ("from-old-file", password);
}

TEST_F(KeyringThread, LookupThatDoesNotComeGivesUpAfterTheBoundWithOneLine)
{
    auto store = MakeStore(300ms);
    int calls = 0;
    bool found = true;
    // Stderr is captured so the diagnostic lines written on giving up can be counted.
    testing::internal::CaptureStderr();
    store->WhenLookedUp(Mac, "bob", [&](bool given, const wxString&) {
        ++calls;
        found = given;
    });
    // Two lookups for the same account wait together. Both callbacks run on giving up, but only
    // one line is written.
    store->WhenLookedUp(Mac, "bob", [&](bool, const wxString&) { ++calls; });
    EXPECT_EQ(0, calls);
    const bool gaveUp = EventSink::WaitUntil([&] { return calls == 2; }, 5);
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(gaveUp);
    EXPECT_FALSE(found);
    EXPECT_EQ(1, std::count(diagnostic.begin(), diagnostic.end(), '\n')) << diagnostic;
    EXPECT_NE(std::string::npos, diagnostic.find("bob")) << diagnostic;

    // The late answer is kept for the next time.
    gate->Keep(Mac, "bob", "late");
    // Keep does not wait at the gate, so the late password is stored before Open releases the
    // timed-out lookup. Later lookups then find it.
    gate->Open();
    wxString password;
    ASSERT_TRUE(EventSink::WaitUntil([&] { return store->Lookup(Mac, "bob", password); }));
    EXPECT_EQ("late", password);
}

TEST_F(KeyringThread, MacWrittenInAnotherCaseFindsItsPassword)
{
    gate->Open();
    auto store = MakeStore();
    // The password is stored with '-' and lower case, and looked up with ':' and upper case, so
    // the MAC is normalised on both paths.
    store->Store("02-aa-bb-cc-dd-0e", "bob", "pw");
    wxString found;
    EXPECT_TRUE(store->Lookup("02:AA:BB:CC:DD:0E", "bob", found));
    EXPECT_EQ("pw", found);
    ASSERT_TRUE(EventSink::WaitUntil([&] { return gate->Kept("02:AA:BB:CC:DD:0E", "bob", found); }));

    // A fresh session asks the keyring under the normalised MAC.
    auto later = MakeStore();
    bool answered = false;
    later->WhenLookedUp("02:aa:bb:cc:dd:0e", "bob", [&](bool given, const wxString& password) {
        answered = given;
        found = password;
    });
    ASSERT_TRUE(EventSink::WaitUntil([&] { return answered; }));
    EXPECT_EQ("pw", found);
}

// The whole road through the dispatcher: a guest device is listed at once,
// a device whose password the keyring holds back is listed once the keyring
// answers, without anything waiting in between.
TEST_F(KeyringThread, ListingWaitsForThePasswordWithoutHoldingTheDispatcher)
{
    auto store = MakeStore();
    ListingRecorder recorder(*store);
    gate->Keep("02:10:20:11:22:44", "bob", "s3cret");
    SettingsStore().Config().Write(SettingsStore::DeviceKey("02:10:20:11:22:44", SettingsEntry::Username), "bob");
    // The account device's password sits behind the shut gate, so before it opens only the guest
    // device gets a listing.
    recorder.dispatcher.Dispatch(ListingRecorder::Resolved("Account", "02-10-20-11-22-44"));
    recorder.dispatcher.Dispatch(ListingRecorder::Resolved("Guest", "02-10-20-11-22-55"));
    const auto& listings = recorder.listings;
    ASSERT_EQ(1u, listings.size());
    EXPECT_EQ("02:10:20:11:22:55", listings[0].mac);
    EXPECT_EQ("", listings[0].password);

    gate->Open();
    ASSERT_TRUE(EventSink::WaitUntil([&] { return listings.size() == 2; }));
    EXPECT_EQ("02:10:20:11:22:44", listings[1].mac);
    EXPECT_EQ("s3cret", listings[1].password);
    // The password from the keyring is also kept on the device record, not only in the listing.
    EXPECT_EQ("s3cret", recorder.devices.FindByMac("02:10:20:11:22:44")->Password);
}
