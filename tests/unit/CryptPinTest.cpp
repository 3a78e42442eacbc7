// The crypt method a device's challenge login uses is pinned at its first
// login that got the list; a later challenge asking for a weaker one is not
// answered.
#include "support/DispatcherWorld.h"

#include "core/listing/CryptSalt.h"
#include "core/listing/ShareListingJob.h"
#include "core/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
using W = DispatcherWorld;

std::string MethodName(const std::string& salt)
{
    const std::optional<CryptSalt::Method> method = CryptSalt::MethodOf(salt);
    return method ? CryptSalt::Name(*method) : "(none)";
}
} // namespace

TEST(CryptPin, EachAcceptedSaltNamesItsMethod)
{
    const struct
    {
        const char* salt;
        const char* method;
    } cases[] = {
        {"ab", "des"},
        {"./", "des"},
        {"$1$kelvo123$", "md5"},
        {"$1$$", "md5"},
        {"$5$kelvosalt$", "sha256"},
        {"$5$rounds=5000$kelvosalt$", "sha256"},
        {"$6$kelvosalt$", "sha512"},
        {"$2b$10$abcdefghijklmnopqrstuu", "bcrypt"},
        {"$2y$11$abcdefghijklmnopqrstuu", "bcrypt"},
        // Refused salts name no method.
        {"$6$rounds=500000000$kelvosalt$", "(none)"},
        {"$y$j9T$kelvosalt$", "(none)"},
        {"a", "(none)"},
        {"", "(none)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.method, MethodName(c.salt)) << c.salt;
        if (const std::optional<CryptSalt::Method> method = CryptSalt::MethodOf(c.salt))
        {
            EXPECT_EQ(method, CryptSalt::FromName(CryptSalt::Name(*method))) << c.salt;
        }
    }
    EXPECT_FALSE(CryptSalt::FromName("SHA512"));
    EXPECT_FALSE(CryptSalt::FromName(""));
}

TEST(CryptPin, AChallengeWeakerThanThePinIsRefused)
{
    const struct
    {
        const char* pinned;
        const char* salt;
        bool refused;
    } cases[] = {
        {"sha512", "ab", true},
        {"sha512", "$1$kelvo123$", true},
        {"sha512", "$5$kelvosalt$", true},
        {"sha256", "$1$kelvo123$", true},
        {"md5", "ab", true},
        {"bcrypt", "$6$kelvosalt$", true},
        {"sha512", "$6$rounds=500000000$kelvosalt$", true}, // names no method at all
        {"sha512", "$6$kelvosalt$", false},
        {"sha512", "$2b$10$abcdefghijklmnopqrstuu", false},
        {"md5", "$6$kelvosalt$", false},
        {"md5", "$1$other$", false},
        {"des", "ab", false},
        // No pin yet (settings of before), or one this version does not
        // know: whatever the device asks for.
        {"", "ab", false},
        {"", "$1$kelvo123$", false},
        {"rot13", "ab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.refused, CryptSalt::IsWeakerThanPin(c.salt, c.pinned)) << c.pinned << " then " << c.salt;
}

TEST(CryptPin, OnlyAStrongerMethodRaisesThePin)
{
    const struct
    {
        const char* pinned;
        const char* used;
        const char* kept;
    } cases[] = {
        {"", "md5", "md5"},
        {"", "des", "des"},
        {"md5", "sha512", "sha512"},
        {"des", "md5", "md5"},
        {"sha512", "bcrypt", "bcrypt"},
        {"sha512", "md5", "sha512"},
        {"sha512", "sha512", "sha512"},
        {"sha512", "", "sha512"},
        {"md5", "rot13", "md5"},
        {"rot13", "des", "des"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kept, CryptSalt::RaisedPin(c.pinned, c.used)) << c.pinned << " then " << c.used;
}

// The pin goes with each listing request, and comes back from a listing that
// got the list: kept in the device's settings group, raised by a stronger
// method only, never set by a failed listing.
TEST(CryptPin, TheDispatcherKeepsThePinPerDevice)
{
    W w;
    const wxString key = SettingsStore::DeviceKey(W::OfficeMac, SettingsEntry::CryptMethod);
    const auto pinSent = [&w] {
        w.dispatcher.Dispatch(VelEvent::ShareListRefresh(W::OfficeMac));
        return w.listings.empty() ? wxString("(no listing)") : w.listings.back().cryptPin;
    };
    const std::vector<ListedShare> shares(1);
    EXPECT_EQ("", pinSent()) << "no pin yet";

    const struct
    {
        int code;
        const char* used;
        const char* kept;
    } steps[] = {
        {ShareListSidFailed, "sha512", "<absent>"},
        {ShareListRequestFailed, "sha512", "<absent>"},
        {ShareListParsed, "", "<absent>"}, // the guest: no login
        {ShareListParsed, "md5", "md5"},
        {ShareListParsed, "des", "md5"},
        {ShareListChallengeFailed, "sha512", "md5"},
        {ShareListParsed, "sha512", "sha512"},
        {ShareListParsed, "md5", "sha512"},
    };
    for (const auto& step : steps)
    {
        w.dispatcher.Dispatch(VelEvent::ShareListReceived(W::OfficeMac, step.code, shares, step.used));
        EXPECT_EQ(step.kept, w.ReadSetting(key)) << step.code << " " << step.used;
    }
    EXPECT_EQ("sha512", pinSent());
    EXPECT_EQ("<absent>", w.ReadSetting(SettingsStore::DeviceKey(W::BackupMac, SettingsEntry::CryptMethod)))
        << "another device's pin is its own";
}

// A document that cannot be read is a failed listing: its login pins nothing.
TEST(CryptPin, AnUnreadableListCarriesNoMethod)
{
    const VelEvent failed = ShareListingJob::ResultEvent(W::OfficeMac, ShareListParsed, "<not a list", "sha512");
    EXPECT_EQ(ShareListRequestFailed, failed.GetId());
    EXPECT_EQ("", failed.Detail);
    const VelEvent listed = ShareListingJob::ResultEvent(
        W::OfficeMac, ShareListParsed, "<?xml version=\"1.0\"?><response><shares/></response>", "sha512");
    EXPECT_EQ(ShareListParsed, listed.GetId());
    EXPECT_EQ("sha512", listed.Detail);
}
