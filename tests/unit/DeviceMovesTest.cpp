// The dispatcher when the network moves: a device keeps its identity (its
// MAC address) when it moves, refreshes follow the system's notices, and a
// device woken by Wake-on-LAN is followed until it appears.
#include "support/Announcements.h"
#include "support/DispatcherWorld.h"

#include "core/model/ListedShare.h"
#include "core/model/ShareListParser.h"
#include "core/discovery/VelLOOKDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

namespace
{
using namespace std::chrono_literals;
using W = DispatcherWorld;
using Announcements::Resolved;
using Announcements::Txt;

// Counts the delayed events of one kind that the world holds; each entry pairs the event with its
// delay, so a burst of notices that coalesced into one refresh shows here as a count of one.
size_t CountKind(const W& world, int kind)
{
    return std::count_if(world.delayed.begin(), world.delayed.end(),
                         [kind](const auto& delayed) { return delayed.first.Kind == kind; });
}

size_t CountCalls(const W& world, const std::string& call)
{
    return std::count(world.windows.calls.begin(), world.windows.calls.end(), call);
}

// The Office as announced from `ip`, under `instance`.
VelEvent OfficeFrom(const wxString& ip, const wxString& instance = "Office")
{
    // The TXT record carries the Office's MAC, so the dispatcher ties the announcement to the
    // existing Office record whatever the instance is called; only the address differs from the
    // record's.
    return Resolved(instance, Txt("Torvik Duo", W::OfficeMac, ip));
}

// The Office answering LOOK discovery from `ip`.
VelEvent OfficeLookAnswerFrom(const wxString& ip)
{
    // The answer writes the Office's MAC with dashes, yet the tests expect the probe for the
    // Office record, so the dispatcher must match the dashed form to the record's colon form.
    return VelLOOKDevice::FromAnswer("CONF/00-11-22-33-44-55/false/" + ip + "/255.0.0.0/127.0.0.1/127.0.0.53/", ip)
        ->FoundEvent();
}

// `probed` is the address the probe was asked about and `found` a set of ProbeAnswered and
// ProbeShowsMac bits, 0 when nothing answered and no neighbour entry showed the MAC.
VelEvent Probed(const VelEvent& announcement, const wxString& probed, int found)
{
    return VelEvent::AddressProbed(announcement.Name, announcement.Record, probed, found);
}

// Every share gets the same fixed columns, so a list built from a record's own share names carries
// nothing the record does not already have.
std::vector<ListedShare> Shares(const std::vector<wxString>& names)
{
    std::vector<ListedShare> shares;
    for (const wxString& name : names)
        shares.push_back(ListedShare{name, "enabled", "no", "yes", "no", "no", "yes"});
    return shares;
}
} // namespace

// Whether the device moved, and whether its account goes with it, depends on
// what answers at each address, whichever discovery tells of the other one:
// the saved account follows only evidence (the new address's neighbour entry
// carries the MAC) or the user's word, never a bare claim.
TEST(DeviceMoves, TheAccountFollowsTheDeviceOnlyOnEvidence)
{
    // Each case tells how the move is reported (DNS-SD or LOOK) and what the probe of the old
    // address found, then the outcome: where the record ends, whether the account went there,
    // whether the user was asked, and whether a rival was reported on stderr.
    const struct
    {
        const char* name;
        bool byLook;
        int found; // what the probe found
        const char* address; // where the record ends
        bool confirmed;      // the account went there
        bool asked;
        bool reported; // as a rival
    } cases[] = {
        {"moved on the same link", false, ProbeShowsMac, "127.0.0.20", true, false, false},
        {"moved, nothing shows it", false, 0, "127.0.0.20", false, true, false},
        {"something answers at the old address", false, ProbeAnswered, "127.0.0.2", true, false, true},
        {"old address taken by another host, the device's interface at the new one", false,
         ProbeAnswered | ProbeShowsMac, "127.0.0.20", true, false, false},
        {"moved on the same link, told by LOOK", true, ProbeShowsMac, "127.0.0.20", true, false, false},
        {"moved, nothing shows it, told by LOOK", true, 0, "127.0.0.20", false, true, false},
        {"something answers at the old address, told by LOOK", true, ProbeAnswered, "127.0.0.2", true, false, true},
    };
    for (const auto& c : cases)
    {
        // A fresh world per case, so probes, listings, questions and window calls start empty.
        W world;
        world.clock = std::chrono::steady_clock::now();
        // With Vossel support off, LOOK answers add nothing to the device list, so it is on for
        // the LOOK cases to be heard.
        world.windows.vosselEnabled = true;
        // A saved account, so the listing after a move shows whether the credentials went along.
        world.Office().UserName = "anna";
        world.Office().Password = "secret";
        // Over DNS-SD the Office comes back under "Office (2)", yet the record keeps its name
        // "Office", as checked below.
        const VelEvent announcement =
            c.byLook ? OfficeLookAnswerFrom("127.0.0.20") : OfficeFrom("127.0.0.20", "Office (2)");
        world.dispatcher.Dispatch(announcement);
        // The new address alone moves nothing: one probe starts, keyed by the Office's MAC,
        // against the address the record still holds.
        ASSERT_EQ(1u, world.probes.size()) << c.name;
        EXPECT_EQ(W::OfficeMac, world.probes[0].first) << c.name;
        EXPECT_EQ("127.0.0.2", world.probes[0].second) << c.name << ": the record's address is probed";
        EXPECT_EQ("127.0.0.2", world.Office().Network.ip) << c.name << ": nothing changes before the answer";

        // Stderr is captured only from here, so only reports caused by the probe's answer and the
        // repeated announcement are counted.
        testing::internal::CaptureStderr();
        world.dispatcher.Dispatch(Probed(announcement, "127.0.0.2", c.found));
        // The same announcement again: reported and asked about once.
        world.dispatcher.Dispatch(announcement);
        // If the repeat did start a second probe, it gets the same finding, so every case ends
        // with each probe answered.
        if (world.probes.size() == 2)
            world.dispatcher.Dispatch(Probed(announcement, world.probes[1].second, c.found));
        const std::string diagnostic = testing::internal::GetCapturedStderr();

        // Still the Office and the Backup: the move updates the Office's record and never adds
        // one.
        EXPECT_EQ(2u, world.devices.GetCount()) << c.name << ": one record per device";
        EXPECT_EQ(c.address, world.Office().Network.ip) << c.name;
        EXPECT_EQ("Office", world.Office().DeviceName) << c.name << ": the record keeps its name";
        EXPECT_EQ(!c.confirmed, world.Office().Unconfirmed) << c.name;
        const bool moved = wxString(c.address) != "127.0.0.2";
        ASSERT_EQ(moved ? 1u : 0u, world.listings.size()) << c.name;
        if (moved)
        {
            EXPECT_EQ(c.address, world.listings[0].ip) << c.name << ": listed at the new address";
            EXPECT_EQ(c.confirmed ? "secret" : "", world.listings[0].password)
                << c.name << ": the saved password goes only where the device is shown to be";
            EXPECT_EQ(c.confirmed ? "anna" : "", world.listings[0].user) << c.name;
            EXPECT_EQ(ShareListParsed, world.Office().ShareListStatus) << c.name << ": quietly";
            // DeviceMoved names the old address and comes once, although the announcement was
            // dispatched twice.
            EXPECT_EQ(1u, CountCalls(world, "DeviceMoved(00:11:22:33:44:55,127.0.0.2)")) << c.name;
        }
        // A new device would get NotifyConfiguration with 0; a moved one keeps its row.
        EXPECT_EQ(0u, CountCalls(world, "NotifyConfiguration(00:11:22:33:44:55,0)")) << c.name << ": no second row";
        // The question pairs the trusted old address with the new one and comes once, despite the
        // repeated announcement.
        ASSERT_EQ(c.asked ? 1u : 0u, world.questions.size()) << c.name;
        if (c.asked)
        {
            EXPECT_EQ("127.0.0.2", world.questions[0].trustedAddress) << c.name;
            EXPECT_EQ("127.0.0.20", world.questions[0].newAddress) << c.name;
            EXPECT_EQ("Office", world.questions[0].deviceName) << c.name;
        }
        // Each report is one stderr line; one is expected when a rival was reported or the user
        // was asked, none otherwise, so the repeat reports nothing more.
        const size_t reports = std::count(diagnostic.begin(), diagnostic.end(), '\n');
        EXPECT_EQ(c.reported || c.asked ? 1u : 0u, reports) << c.name << ": " << diagnostic;
        if (reports)
        {
            // Whatever the report says, it names the new address.
            EXPECT_NE(std::string::npos, diagnostic.find("127.0.0.20")) << diagnostic;
        }
    }
}

TEST(DeviceMoves, AnnouncementsThatChangeNothingOrComeDuringAProbeStartNone)
{
    // The first announcement names the Office's MAC at the address the record already holds, so
    // nothing is probed and the name is not taken.
    W world;
    // The same address under another name: the first announcement's record
    // stays as it is.
    world.dispatcher.Dispatch(OfficeFrom("127.0.0.2", "Renamed"));
    EXPECT_TRUE(world.probes.empty());
    EXPECT_EQ("Office", world.Office().DeviceName);

    // Two new addresses in a row: the second comes while the first probe waits for its answer, so
    // it starts none.
    world.dispatcher.Dispatch(OfficeFrom("127.0.0.20"));
    world.dispatcher.Dispatch(OfficeFrom("127.0.0.21"));
    EXPECT_EQ(1u, world.probes.size()) << "one probe per device at a time";
}

// The probe's answer concerns the address it was asked about.
TEST(DeviceMoves, AProbeAnswerForAnAddressTheRecordNoLongerHoldsChangesNothing)
{
    W world;
    const VelEvent first = OfficeFrom("127.0.0.20");
    world.dispatcher.Dispatch(first);
    world.dispatcher.Dispatch(Probed(first, "127.0.0.2", false));
    ASSERT_EQ("127.0.0.20", world.Office().Network.ip);
    // A late answer about the old address, naming yet another one.
    world.dispatcher.Dispatch(Probed(OfficeFrom("127.0.0.30"), "127.0.0.2", false));
    EXPECT_EQ("127.0.0.20", world.Office().Network.ip);
    // A device forgotten meanwhile.
    world.dispatcher.Dispatch(Probed(Resolved("Gone", Txt("Torvik Duo", "02:00:00:00:00:99", "127.0.0.40")),
                                     "127.0.0.41", false));
    // The probe answer for a MAC no record holds is dropped without creating a record.
    EXPECT_EQ(2u, world.devices.GetCount());
}

TEST(DeviceMoves, AResumeRefreshesLookSharesAndMountsOnceTheBurstSettled)
{
    // Vossel support decides only whether the refresh also sends one LOOK request; the listing
    // happens either way.
    const struct
    {
        const char* name;
        bool vossel;
        int looks;
    } cases[] = {{"Vossel Support on", true, 1}, {"Vossel Support off", false, 0}};
    for (const auto& c : cases)
    {
        W world;
        world.windows.vosselEnabled = c.vossel;
        world.clock = std::chrono::steady_clock::now();
        // A resume followed by ten network notices, as a wake-up can produce.
        world.dispatcher.Dispatch(VelEvent::SystemResumed());
        for (int i = 0; i < 10; ++i)
            world.dispatcher.Dispatch(VelEvent::NetworkChanged(true));
        ASSERT_EQ(1u, CountKind(world, RefreshDue)) << c.name << ": one refresh for the burst";
        // The single refresh is delayed by SettleDelay, compared in the units the delay is
        // recorded in.
        EXPECT_EQ(RefreshCoalescer::SettleDelay.count(), world.delayed.back().second) << c.name;

        // Calls are cleared so only what the due refresh does is left to look at.
        world.windows.calls.clear();
        *world.clock += RefreshCoalescer::SettleDelay;
        // Dispatched once SettleDelay has passed, as the delayed event would arrive.
        world.dispatcher.Dispatch(VelEvent::RefreshDue());
        EXPECT_EQ(c.looks, world.lookRequests) << c.name;
        // Only the Office is listed: the Backup's "SK mini" model has no share list, as the
        // ShareListRefresh case marking it 908 shows.
        ASSERT_EQ(1u, world.listings.size()) << c.name << ": the device that can list";
        EXPECT_EQ(W::OfficeMac, world.listings[0].mac) << c.name;
        // A refresh the program makes keeps the status at Parsed while the listing runs.
        EXPECT_EQ(ShareListParsed, world.Office().ShareListStatus) << c.name << ": no \"listing\" on the way";

        // Flapping: the next notice cannot list the device again before 2 s.
        world.dispatcher.Dispatch(VelEvent::NetworkChanged(true));
        *world.clock += RefreshCoalescer::SettleDelay;
        // Only SettleDelay has passed since the Office's last listing, less than
        // MinDeviceInterval, so no second listing yet.
        world.dispatcher.Dispatch(VelEvent::RefreshDue());
        EXPECT_EQ(1u, world.listings.size()) << c.name;
        *world.clock += RefreshCoalescer::MinDeviceInterval;
        // After MinDeviceInterval more, the listing held back above happens.
        world.dispatcher.Dispatch(VelEvent::RefreshDue());
        EXPECT_EQ(2u, world.listings.size()) << c.name << ": put off, not dropped";
    }
}

// A resume announced before the network is back: nothing is asked of a
// network that is not there, and nothing is lost.
TEST(DeviceMoves, AResumeWithoutNetworkWaitsForTheNetwork)
{
    W world;
    world.clock = std::chrono::steady_clock::now();
    // The network goes down before the resume is announced.
    world.dispatcher.Dispatch(VelEvent::NetworkChanged(false));
    world.dispatcher.Dispatch(VelEvent::SystemResumed());
    // No refresh is scheduled while the network is down.
    EXPECT_EQ(0u, CountKind(world, RefreshDue));
    *world.clock += 10s;
    // A RefreshDue that comes anyway lists nothing and leaves the Office's shares as they were.
    world.dispatcher.Dispatch(VelEvent::RefreshDue());
    EXPECT_TRUE(world.listings.empty());
    EXPECT_EQ((std::vector<wxString>{"Docs", "Media"}), world.ShareNames(world.Office()));

    // The network's return schedules the refresh the resume was owed.
    world.dispatcher.Dispatch(VelEvent::NetworkChanged(true));
    ASSERT_EQ(1u, CountKind(world, RefreshDue));
    world.dispatcher.Dispatch(VelEvent::RefreshDue());
    EXPECT_EQ(1u, world.listings.size());
}

// A refresh the program makes that finds no answer (the network may be
// coming back still) keeps the list and the rows as they were; a refused
// login, or a list the user asked for that could not be fetched, is shown.
TEST(DeviceMoves, ARefreshThatFindsNoAnswerKeepsTheList)
{
    const struct
    {
        // `kept` means the status stays Parsed and no window call is made; otherwise the answer's
        // code is stored and shown.
        const char* name;
        bool askedByUser;
        int answer;
        bool kept;
    } cases[] = {
        {"refresh, no answer", false, ShareListRequestFailed, true},
        {"refresh, no challenge", false, ShareListChallengeFailed, true},
        {"refresh, login refused", false, ShareListSidFailed, false},
        {"asked by the user, no answer", true, ShareListRequestFailed, false},
    };
    for (const auto& c : cases)
    {
        W world;
        world.clock = std::chrono::steady_clock::now();
        // A user's request goes through ShareListRefresh; otherwise a resume plus the settle delay
        // makes the program's own refresh.
        if (c.askedByUser)
            world.dispatcher.Dispatch(VelEvent::ShareListRefresh(W::OfficeMac));
        else
        {
            world.dispatcher.Dispatch(VelEvent::SystemResumed());
            *world.clock += RefreshCoalescer::SettleDelay;
            world.dispatcher.Dispatch(VelEvent::RefreshDue());
        }
        // Either path starts exactly one listing for the Office.
        ASSERT_EQ(1u, world.listings.size()) << c.name;
        // Cleared so the check below sees only calls caused by the answer.
        world.windows.calls.clear();
        // The answer carries the failure code and no shares.
        world.dispatcher.Dispatch(VelEvent::ShareListReceived(W::OfficeMac, c.answer, {}));
        // Traced for "refresh, login refused": kept is false, so the status becomes
        // ShareListSidFailed.
        EXPECT_EQ(c.kept ? ShareListParsed : c.answer, world.Office().ShareListStatus) << c.name;
        // In all four cases the shares already listed stay.
        EXPECT_EQ((std::vector<wxString>{"Docs", "Media"}), world.ShareNames(world.Office())) << c.name;
        EXPECT_EQ(c.kept, world.windows.calls.empty()) << c.name;
    }
}

// The same answer leaves the records and the rows alone; another answer
// fills the list again.
TEST(DeviceMoves, AShareListThatDidNotChangeMovesNothingOnTheScreen)
{
    W world;
    // The Office is selected with volume rows shown, so any redraw would show as calls.
    world.windows.selectedMac = W::OfficeMac;
    world.windows.volumeRows = true;
    // The pointer is kept to check that the record is not replaced.
    const VelShare* docs = world.Office().Shares->FindByName("Docs");
    // Each share record is replaced by what the parser makes from a listed share of the same name,
    // so the records hold exactly what the coming answer carries.
    for (auto node = world.Office().Shares->GetFirst(); node; node = node->GetNext())
    {
        VelShare& share = *node->GetData();
        share = *ShareListParser::ToRecord(Shares({share.ShareName})[0]);
    }
    // The answer names the same two shares.
    world.dispatcher.Dispatch(VelEvent::ShareListReceived(W::OfficeMac, ShareListParsed, Shares({"Docs", "Media"})));
    EXPECT_EQ(docs, world.Office().Shares->FindByName("Docs")) << "the record stays";
    // The streamed message is evaluated only when the check fails, so front() is read only when
    // calls is not empty.
    EXPECT_TRUE(world.windows.calls.empty()) << world.windows.calls.front();

    // Media is dropped from the answer, so the list is rebuilt and the volume rows cleared once.
    world.dispatcher.Dispatch(VelEvent::ShareListReceived(W::OfficeMac, ShareListParsed, Shares({"Docs"})));
    EXPECT_EQ((std::vector<wxString>{"Docs"}), world.ShareNames(world.Office()));
    EXPECT_EQ(1u, CountCalls(world, "ClearVolumeRows"));
}

TEST(DeviceMoves, AWokenDeviceIsFollowedUntilItAppearsOrTheWaitIsOver)
{
    // The texts are written in UTF-8 ("…"), as the application reads them.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // LC_CTYPE is set to C.UTF-8; Restore puts the previous locale back when the test ends, even
    // if an ASSERT returns early.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    struct Restore
    {
        std::string locale;
        ~Restore() { std::setlocale(LC_CTYPE, locale.c_str()); }
    } restore{locale};
    // The label the Wake-on-LAN request was sent with, as the progress texts repeat it.
    const wxString label = "Office (02:10:20:12:34:56)";
    const struct
    {
        const char* name;
        std::function<VelEvent()> appears; // null: it never does
        const char* last;
    } cases[] = {
        {"announced over DNS-SD", [] { return Resolved("Far", Txt("Torvik Quint", "02-10-20-12-34-56", "127.0.0.50")); },
         "ShowWakeOnLanProgress(Office (02:10:20:12:34:56) is awake.)"},
        {"found by LOOK",
         [] {
             // A LOOK answer naming the woken MAC with colons, at 127.0.0.51.
             const auto record = AnnouncedDevice::FromLookAnswer("CONF/02:10:20:12:34:56/true/127.0.0.51/255.0.0.0");
             return VelEvent::LegacyDeviceFound("127.0.0.51", *record);
         },
         "ShowWakeOnLanProgress(Office (02:10:20:12:34:56) is awake.)"},
        {"never", nullptr,
         "ShowWakeOnLanProgress(Office (02:10:20:12:34:56) did not answer. It may be switched off, or on another "
         "network.)"},
    };
    for (const auto& c : cases)
    {
        W world;
        world.windows.vosselEnabled = true;
        // Sending the wake-up schedules one WakeUpTimedOut after WakeUpWaitMs.
        world.dispatcher.Dispatch(VelEvent::WakeUpSent("02:10:20:12:34:56", label));
        ASSERT_EQ(1u, CountKind(world, WakeUpTimedOut)) << c.name;
        EXPECT_EQ(EventDispatcher::WakeUpWaitMs, world.delayed.back().second) << c.name;
        // The timeout event is copied so it can be dispatched by hand, as the delay would deliver
        // it.
        const VelEvent timeout = world.delayed.back().first;
        if (c.appears)
            world.dispatcher.Dispatch(c.appears());
        // The timeout always arrives, after the device appeared in the first two cases.
        world.dispatcher.Dispatch(timeout);
        const size_t progress = std::count_if(world.windows.calls.begin(), world.windows.calls.end(),
                                              [](const std::string& call) {
                                                  return call.rfind("ShowWakeOnLanProgress", 0) == 0;
                                              });
        EXPECT_EQ(1u, progress) << c.name << ": one outcome, the timeout after an answer says nothing";
        // The last progress message is the outcome: "is awake." when the device appeared, the
        // did-not-answer text when it never did.
        const auto last = std::find_if(world.windows.calls.rbegin(), world.windows.calls.rend(),
                                       [](const std::string& call) {
                                           return call.rfind("ShowWakeOnLanProgress", 0) == 0;
                                       });
        EXPECT_EQ(c.last, *last) << c.name;
    }
}
