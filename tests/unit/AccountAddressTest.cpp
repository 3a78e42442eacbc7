// A saved account goes only to an address with evidence that its device is
// there, or that the user confirmed: the rule, what is kept of it in the
// settings, and the dispatcher following it when records are made, moved
// and answered about.
#include "support/Announcements.h"
#include "support/DispatcherWorld.h"

#include "core/engine/AccountAddressRule.h"
#include "core/model/ListedShare.h"
#include "core/settings/AccountAddress.h"
#include "core/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using W = DispatcherWorld;
using Announcements::Resolved;
using Announcements::Txt;
using Verdict = AccountAddressRule::Verdict;

constexpr const char* ArchiveMac = "02:00:00:00:00:07";

// The Archive, a device known from an earlier run: its account was used at
// 127.0.0.7.
void RememberArchive(const wxString& user = "anna")
{
    SettingsStore settings;
    wxConfigBase& config = settings.Config();
    config.Write(SettingsStore::DeviceKey(ArchiveMac, SettingsEntry::Model), "Torvik Duo");
    config.Write(SettingsStore::DeviceKey(ArchiveMac, SettingsEntry::Username), user);
    AccountAddress(settings).Trust(ArchiveMac, "127.0.0.7");
}

VelEvent ArchiveFrom(const wxString& ip, const wxString& mac = ArchiveMac)
{
    return Resolved("Archive", Txt("Torvik Duo", mac, ip));
}

VelEvent DocsListed()
{
    return VelEvent::ShareListReceived(ArchiveMac, ShareListParsed,
                                       {ListedShare{"Docs", "enabled", "no", "yes", "no", "no", "yes"}});
}

VelDevice* Archive(W& world)
{
    return world.devices.FindByMac(ArchiveMac);
}

// The automatic mount of Docs was started (or refused by the jobs here,
// which have no mount method).
bool MountTried(W& world)
{
    const VelShare* docs = Archive(world)->Shares->FindByName("Docs");
    return (docs && docs->MountState == ShareMounting) ||
           std::find(world.outcomes.begin(), world.outcomes.end(), "MountFailed automatic Docs") != world.outcomes.end();
}
} // namespace

TEST(AccountAddressRule, EvidenceOrTheUsersWordMovesTheAccount)
{
    const struct
    {
        bool answers, trusted, declined, showsMac;
        Verdict verdict;
    } cases[] = {
        {false, false, false, false, Verdict::MoveAndAsk},   {true, false, false, false, Verdict::Stay},
        {false, false, false, true, Verdict::MoveConfirmed}, {true, false, false, true, Verdict::MoveConfirmed},
        {false, true, false, false, Verdict::MoveConfirmed}, {true, true, false, false, Verdict::MoveConfirmed},
        {false, false, true, false, Verdict::Stay},          {false, false, true, true, Verdict::MoveConfirmed},
    };
    for (const auto& c : cases)
    {
        const AccountAddressRule::Facts facts{c.answers, c.trusted, c.declined, c.showsMac};
        EXPECT_EQ(c.verdict, AccountAddressRule::Decide(facts))
            << c.answers << c.trusted << c.declined << c.showsMac;
    }
}

TEST(AccountAddress, KeepsOneTrustedAddressAndABoundedListOfDeclinedOnes)
{
    TempHome home;
    SettingsStore settings;
    AccountAddress addresses(settings);
    EXPECT_TRUE(addresses.TrustOrAdopt(ArchiveMac, "127.0.0.7")) << "the first address of an older file is adopted";
    EXPECT_EQ("127.0.0.7", addresses.TrustedFor(ArchiveMac));
    EXPECT_FALSE(addresses.TrustOrAdopt(ArchiveMac, "127.0.0.8"));
    EXPECT_EQ("127.0.0.7", addresses.TrustedFor(ArchiveMac)) << "a later address is not adopted";
    EXPECT_EQ("127.0.0.7", addresses.TrustedFor("02-00-00-00-00-07")) << "any spelling of the MAC";

    for (int i = 0; i < 12; ++i)
        addresses.Decline(ArchiveMac, wxString::Format("10.0.0.%d", i));
    EXPECT_FALSE(addresses.IsDeclined(ArchiveMac, "10.0.0.0")) << "the oldest go beyond the bound";
    EXPECT_TRUE(addresses.IsDeclined(ArchiveMac, "10.0.0.11"));
    addresses.Trust(ArchiveMac, "10.0.0.11");
    EXPECT_FALSE(addresses.IsDeclined(ArchiveMac, "10.0.0.11")) << "confirming takes a refusal back";
    EXPECT_EQ("10.0.0.11", addresses.TrustedFor(ArchiveMac));
}

// A record made again (after a withdrawal, at the next start) from another
// address than its account's gets nothing of the account until the evidence
// or the user's answer comes; and no automatic mount.
TEST(AccountAddress, ARecordMadeElsewhereWaitsForEvidenceOrAnAnswer)
{
    const struct
    {
        const char* name;
        VelEvent answer; // what comes after the record is made
        bool confirmed;
    } cases[] = {
        {"the neighbour entry shows the MAC",
         VelEvent::AddressProbed("Archive", ArchiveFrom("127.0.0.70").Record, "127.0.0.7", ProbeShowsMac), true},
        {"nothing shows it", VelEvent::AddressProbed("Archive", ArchiveFrom("127.0.0.70").Record, "127.0.0.7", 0),
         false},
        {"the user says it is the device", VelEvent::AddressAnswered("02-00-00-00-00-07", "127.0.0.70", true), true},
        {"the user says it is not", VelEvent::AddressAnswered(ArchiveMac, "127.0.0.70", false), false},
        {"the user answers about another address", VelEvent::AddressAnswered(ArchiveMac, "127.0.0.71", true), false},
    };
    for (const auto& c : cases)
    {
        W world;
        RememberArchive();
        {
            SettingsStore settings;
            settings.Config().Write(SettingsStore::AutoMountKey(ArchiveMac, "Docs"), true);
        }
        world.dispatcher.Dispatch(ArchiveFrom("127.0.0.70"));
        ASSERT_NE(nullptr, Archive(world)) << c.name;
        EXPECT_TRUE(Archive(world)->Unconfirmed) << c.name;
        EXPECT_EQ("", Archive(world)->UserName) << c.name << ": the account is not loaded";
        ASSERT_EQ(1u, world.probes.size()) << c.name;
        EXPECT_EQ("127.0.0.7", world.probes[0].second) << c.name << ": the account's address is probed";
        ASSERT_EQ(1u, world.listings.size()) << c.name;
        EXPECT_EQ("", world.listings[0].user) << c.name << ": listed as the guest at most";
        // The guest listing names the volume set to mount automatically.
        world.dispatcher.Dispatch(DocsListed());
        EXPECT_FALSE(MountTried(world)) << c.name << ": nothing mounted from an unconfirmed address";

        world.dispatcher.Dispatch(c.answer);
        world.dispatcher.Dispatch(DocsListed());
        EXPECT_EQ(c.confirmed, MountTried(world)) << c.name;
        EXPECT_EQ(!c.confirmed, Archive(world)->Unconfirmed) << c.name;
        EXPECT_EQ(c.confirmed ? "anna" : "", Archive(world)->UserName) << c.name;
        SettingsStore settings;
        EXPECT_EQ(c.confirmed ? "127.0.0.70" : "127.0.0.7", AccountAddress(settings).TrustedFor(ArchiveMac)) << c.name;
    }
}

// A host that announces the MAC while the device sleeps holds the record;
// the device returning at its account's address takes it back at once.
TEST(AccountAddress, TheDeviceReturningTakesItsRecordBack)
{
    W world;
    world.clock = std::chrono::steady_clock::now();
    RememberArchive();
    world.dispatcher.Dispatch(ArchiveFrom("127.0.0.70"));
    world.dispatcher.Dispatch(VelEvent::AddressProbed("Archive", ArchiveFrom("127.0.0.70").Record, "127.0.0.7", 0));
    ASSERT_TRUE(Archive(world)->Unconfirmed);
    ASSERT_EQ(1u, world.questions.size());

    world.dispatcher.Dispatch(ArchiveFrom("127.0.0.7", "02:00:00:00:00:07"));
    EXPECT_EQ("127.0.0.7", Archive(world)->Network.ip);
    EXPECT_FALSE(Archive(world)->Unconfirmed);
    EXPECT_EQ("anna", Archive(world)->UserName);
    EXPECT_EQ(1u, world.probes.size()) << "no probe: the account's own address";
    *world.clock += std::chrono::seconds(3);
    world.dispatcher.Dispatch(VelEvent::RefreshDue());
    EXPECT_EQ("anna", world.listings.back().user);
    EXPECT_EQ("127.0.0.7", world.listings.back().ip);
}

// The MAC in other letter case or with "-" is the same device: no second
// record, nothing stored under another spelling.
TEST(AccountAddress, ASpellingOfTheMacIsTheSameDevice)
{
    W world;
    RememberArchive();
    world.dispatcher.Dispatch(ArchiveFrom("127.0.0.7", "02:00:00:00:00:07"));
    const size_t records = world.devices.GetCount();
    for (const char* spelling : {"02-00-00-00-00-07", "02:00:00:00:00:07"})
        world.dispatcher.Dispatch(ArchiveFrom("127.0.0.7", spelling));
    EXPECT_EQ(records, world.devices.GetCount());
    EXPECT_TRUE(world.probes.empty());
    EXPECT_EQ(ArchiveMac, Archive(world)->MacAddress);
}

// Settings of an older version kept the device under the spelling it
// announced: found, and moved to the one written form.
TEST(AccountAddress, AGroupUnderAnotherSpellingIsAdopted)
{
    for (const char* spelling : {"02-00-00-00-00-07", "02:00:00:00:00:07"})
    {
        W world;
        {
            SettingsStore settings;
            // As an older version wrote it, under the device's own spelling.
            settings.Config().Write(wxString("/") + spelling + "/" + SettingsEntry::Model, "Torvik Duo");
            settings.Config().Write(wxString("/") + spelling + "/" + SettingsEntry::Username, "anna");
        }
        world.dispatcher.Dispatch(ArchiveFrom("127.0.0.7"));
        ASSERT_NE(nullptr, Archive(world)) << spelling;
        EXPECT_EQ("anna", Archive(world)->UserName) << spelling;
        SettingsStore settings;
        settings.Config().SetPath("/");
        wxString group;
        long cookie = 0;
        std::vector<wxString> groups;
        for (bool more = settings.Config().GetFirstGroup(group, cookie); more;
             more = settings.Config().GetNextGroup(group, cookie))
            groups.push_back(group);
        EXPECT_NE(groups.end(), std::find(groups.begin(), groups.end(), wxString(ArchiveMac))) << spelling;
        EXPECT_EQ(groups.end(), std::find(groups.begin(), groups.end(), wxString(spelling) == ArchiveMac ? wxString() : wxString(spelling)))
            << spelling;
    }
}
