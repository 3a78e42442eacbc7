/*
 * Checks RemoteCommands, which answers requests to mount, unmount, open, wake, list and confirm or
 * decline an address. It works against a device list and a set of service callbacks. A request may
 * post a VelEvent and answer at once, or wait: for a mount or unmount outcome reported through
 * Outcome, or for discovery or a share listing to finish, which Recheck looks at with a given
 * time. A job still waiting at its deadline fails. The World fixture records every event, wake and
 * answer so that each test can check them.
 */
#include "core/engine/RemoteCommands.h"
#include "core/model/ShareListCode.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Action = CommandRequest::Action;
using Clock = RemoteCommands::Clock;

const wxString OfficeMac = "02:10:20:00:5b:02";
const wxString AnnexMac = "02:10:20:00:5b:07";

// The device list, the events the commands post and the answers they get.
struct World
{
    // commands is declared last, so the device list, start time and recording vectors it uses
    // exist before it is built. The callbacks capture this and fill posted and woken.
    World() : start(Clock::now()), commands(devices, Services(), start) {}

    RemoteCommands::Services Services()
    {
        RemoteCommands::Services services;
        services.post = [this](const VelEvent& event) { posted.push_back(event); };
        services.wake = [this](const wxString& mac) {
            woken.push_back(mac);
            return true;
        };
        // Returns a remembered MAC only for "Sleeper" and echoes any other name, so waking
        // "Nobody" has no address to send to.
        services.storedMac = [](const wxString& name) { return name == "Sleeper" ? "02:10:20:00:5b:09" : name; };
        return services;
    }

    VelDevice& AddOffice(int listStatus = ShareListParsed) { return AddDevice("Office", OfficeMac, listStatus); }

    // A device with a volume "Docs" once its list is read.
    VelDevice& AddDevice(const wxString& name, const wxString& mac, int listStatus = ShareListParsed)
    {
        auto device = new VelDevice;
        device->DeviceName = name;
        device->MacAddress = mac;
        device->Network.ip = "192.0.2.3";
        device->ShareListStatus = listStatus;
        devices.Append(device);
        auto share = new VelShare;
        share->ShareName = "Docs";
        // A device whose list is not yet parsed, or failed, gets no volumes; the unused share is
        // deleted here.
        if (listStatus == ShareListParsed)
            device->Shares->Append(share);
        else
            delete share;
        return *device;
    }

    void Run(Action action, const wxString& device, const wxString& volume, Clock::time_point at)
    {
        CommandRequest request;
        request.action = action;
        request.device = device;
        request.volume = volume;
        commands.Run(request, [this](const CommandReply& reply) { answers.push_back(reply); }, at);
    }

    TempHome home;
    VelListDevice devices;
    Clock::time_point start;
    std::vector<VelEvent> posted;
    std::vector<wxString> woken;
    std::vector<CommandReply> answers;
    RemoteCommands commands;
};

VolumeOutcome Outcome(VolumeOutcome::Kind kind, MountFailure reason = MountFailureUnknown)
{
    VolumeOutcome outcome;
    outcome.kind = kind;
    outcome.mac = OfficeMac;
    outcome.deviceName = "Office";
    outcome.share = "Docs";
    outcome.reason = reason;
    return outcome;
}
} // namespace

TEST(RemoteCommands, AMountWaitsForItsOutcomeAndEachFailureHasItsStatus)
{
    struct Case
    {
        VolumeOutcome::Kind kind;
        MountFailure reason;
        ExitStatus status;
    } const cases[] = {
        {VolumeOutcome::Kind::Mounted, MountFailureUnknown, ExitSuccess},
        {VolumeOutcome::Kind::Available, MountFailureUnknown, ExitSuccess},
        {VolumeOutcome::Kind::MountFailed, MountFailureUnknown, ExitMountFailed},
        {VolumeOutcome::Kind::MountFailed, MountFailureUnreachable, ExitUnreachable},
        {VolumeOutcome::Kind::MountFailed, MountFailureAccountRefused, ExitAccountRefused},
        {VolumeOutcome::Kind::MountFailed, MountFailureShareMissing, ExitUnknownVolume},
    };
    for (const Case& test : cases)
    {
        World world;
        world.AddOffice();
        world.AddDevice("Annex", AnnexMac);
        // By MAC address, however written.
        world.Run(Action::Mount, "02-10-20-00-5B-02", "Docs", world.start + 10s);
        // The device is found by its MAC, written with hyphens and in another case, and the mount
        // is posted as a MountRequest event named by the colon form with id 0. No answer comes
        // until an outcome does.
        ASSERT_EQ(world.posted.size(), 1u);
        EXPECT_EQ(world.posted[0].Kind, MountRequest);
        EXPECT_EQ(world.posted[0].Name, OfficeMac);
        EXPECT_EQ(world.posted[0].GetId(), 0);
        EXPECT_TRUE(world.answers.empty());
        VolumeOutcome other = Outcome(test.kind, test.reason);
        other.share = "Public";
        // Outcomes for another volume of the same device, or for a volume of the same name on
        // another device, leave the job waiting; only the MAC and share pair of the request ends
        // it.
        world.commands.Outcome(other);
        EXPECT_TRUE(world.answers.empty());
        // The volume of that name of another device is not ours.
        VolumeOutcome twin = Outcome(test.kind, test.reason);
        twin.mac = AnnexMac;
        twin.deviceName = "Annex";
        world.commands.Outcome(twin);
        EXPECT_TRUE(world.answers.empty());
        world.commands.Outcome(Outcome(test.kind, test.reason));
        ASSERT_EQ(world.answers.size(), 1u);
        EXPECT_EQ(world.answers[0].status, test.status);
        // Success prints the volume's path under the home folder followed by a newline. Each
        // failure instead carries a message and the status chosen for its MountFailure reason.
        if (test.status == ExitSuccess)
            EXPECT_EQ(world.answers[0].output, world.home.Path() + "/kelvo_mount/Office/Docs\n");
        else
            EXPECT_FALSE(world.answers[0].message.empty());
        EXPECT_FALSE(world.commands.HasPending());
    }
}

TEST(RemoteCommands, UnknownDevicesAndVolumesWaitForDiscoveryAndListingThenFail)
{
    World world;
    // No device yet, and discovery is still young, so the request waits instead of failing.
    world.Run(Action::Mount, "Office", "Docs", world.start + 1s);
    EXPECT_TRUE(world.answers.empty()) << "discovery is young";
    // The device comes, its list still being fetched.
    VelDevice& office = world.AddOffice(ShareListRequested);
    // The device is known by now, but its share list is only requested, so the job keeps waiting
    // for the list.
    world.commands.Recheck(world.start + 6s);
    EXPECT_TRUE(world.answers.empty()) << "the share list is on its way";
    office.ShareListStatus = ShareListEmpty;
    world.commands.Recheck(world.start + 7s);
    ASSERT_EQ(world.answers.size(), 1u);
    EXPECT_EQ(world.answers[0].status, ExitUnknownVolume);

    // By 8 s discovery is no longer young, so an unknown device is answered at once, and nothing
    // is posted.
    world.Run(Action::Open, "Cellar", "Docs", world.start + 8s);
    ASSERT_EQ(world.answers.size(), 2u);
    EXPECT_EQ(world.answers[1].status, ExitUnknownDevice);
    EXPECT_TRUE(world.posted.empty());
}

TEST(RemoteCommands, ListingFailuresGiveTheirStatus)
{
    const std::pair<int, ExitStatus> cases[] = {
        {ShareListSidFailed, ExitAccountRefused},
        {ShareListWeakerLogin, ExitAccountRefused},
        {ShareListRequestFailed, ExitUnreachable},
        {ShareListChallengeFailed, ExitUnreachable},
        {ShareListUnavailable, ExitUnknownVolume},
    };
    for (const auto& [code, status] : cases)
    {
        World world;
        world.AddOffice(code);
        // A failed listing answers during Run itself: login failures give ExitAccountRefused,
        // request and challenge failures give ExitUnreachable, and an unavailable list gives
        // ExitUnknownVolume.
        world.Run(Action::Mount, "Office", "Docs", world.start + 10s);
        ASSERT_EQ(world.answers.size(), 1u) << code;
        EXPECT_EQ(world.answers[0].status, status) << code;
    }
}

TEST(RemoteCommands, MountedVolumesAnswerAtOnceAndOpenOpensThem)
{
    World world;
    world.AddOffice().Shares->FindByName("Docs")->MountState = ShareMounted;
    world.Run(Action::Mount, "Office", "Docs", world.start + 10s);
    // The device name matches regardless of case. A mount of an already mounted volume answers
    // success without posting. Open posts one VolumeMounted event with id OpenAfterMount and
    // prints the path.
    world.Run(Action::Open, "office", "Docs", world.start + 10s);
    ASSERT_EQ(world.answers.size(), 2u);
    EXPECT_EQ(world.answers[0].status, ExitSuccess);
    EXPECT_EQ(world.answers[1].output, world.home.Path() + "/kelvo_mount/Office/Docs\n");
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(world.posted[0].Kind, VolumeMounted);
    EXPECT_EQ(world.posted[0].GetId(), OpenAfterMount);
    EXPECT_EQ(world.posted[0].Name, OfficeMac);
}

TEST(RemoteCommands, UnmountWaitsForItsOutcome)
{
    World world;
    world.AddOffice().Shares->FindByName("Docs")->MountState = ShareMounted;
    world.Run(Action::Unmount, "Office", "Docs", world.start + 10s);
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(world.posted[0].Kind, UnmountRequest);
    // A Mounted outcome does not end an unmount job; UnmountFailed does, with ExitMountFailed.
    world.commands.Outcome(Outcome(VolumeOutcome::Kind::Mounted));
    EXPECT_TRUE(world.answers.empty());
    world.commands.Outcome(Outcome(VolumeOutcome::Kind::UnmountFailed));
    ASSERT_EQ(world.answers.size(), 1u);
    EXPECT_EQ(world.answers[0].status, ExitMountFailed);
}

TEST(RemoteCommands, AJobWithoutOutcomeEndsAtItsDeadline)
{
    World world;
    world.AddOffice();
    world.Run(Action::Mount, "Office", "Docs", world.start + 10s);
    // The deadline is the request time plus JobWait. One second before it nothing happens; one
    // second after it the job fails with ExitFailure.
    world.commands.Recheck(world.start + 10s + RemoteCommands::JobWait - 1s);
    EXPECT_TRUE(world.answers.empty());
    world.commands.Recheck(world.start + 10s + RemoteCommands::JobWait + 1s);
    ASSERT_EQ(world.answers.size(), 1u);
    EXPECT_EQ(world.answers[0].status, ExitFailure);
}

TEST(RemoteCommands, WakeFindsKnownRememberedOrWrittenMacAddresses)
{
    World world;
    world.AddOffice();
    for (const char* device : {"Office", "Sleeper", "02-10-20-00-5b-0a", "Nobody"})
        world.Run(Action::Wake, device, {}, world.start + 1s);
    ASSERT_EQ(world.answers.size(), 4u);
    EXPECT_EQ(world.woken, (std::vector<wxString>{"02:10:20:00:5B:02", "02:10:20:00:5B:09", "02:10:20:00:5B:0A"}));
    EXPECT_EQ(world.answers[3].status, ExitUnknownDevice);
}

TEST(RemoteCommands, ListWaitsForYoungDiscoveryThenPrintsJsonOrLines)
{
    World world;
    CommandRequest request;
    request.action = Action::List;
    request.json = true;
    // A list asked for while discovery is young waits, so the device added afterwards is in the
    // answer given at DiscoveryGrace.
    world.commands.Run(request, [&world](const CommandReply& reply) { world.answers.push_back(reply); },
                       world.start + 1s);
    EXPECT_TRUE(world.answers.empty());
    world.AddOffice();
    world.commands.Recheck(world.start + RemoteCommands::DiscoveryGrace);
    ASSERT_EQ(world.answers.size(), 1u);
    EXPECT_TRUE(world.answers[0].output.StartsWith("[{\"name\":\"Office\"")) << world.answers[0].output;
}

// The answer is about the address the device is shown at now, and only a
// device shown unconfirmed gets one.
TEST(RemoteCommands, AddressAnswersGoOnlyToUnconfirmedDevicesAtTheirShownAddress)
{
    const struct
    {
        Action action;
        const char* device;
        ExitStatus status;
        int answer; // the event's id; -1: nothing posted
    } cases[] = {
        {Action::ConfirmAddress, "Annex", ExitSuccess, 1},
        {Action::DeclineAddress, "02-10-20-00-5B-07", ExitSuccess, 0},
        {Action::ConfirmAddress, "Office", ExitFailure, -1},
        {Action::DeclineAddress, "Office", ExitFailure, -1},
        {Action::ConfirmAddress, "Nobody", ExitUnknownDevice, -1},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.device);
        World world;
        world.AddOffice();
        VelDevice& annex = world.AddDevice("Annex", AnnexMac);
        annex.Unconfirmed = true;
        annex.Network.ip = "192.0.2.77";
        world.Run(test.action, test.device, {}, world.start + 10s);
        ASSERT_EQ(world.answers.size(), 1u);
        EXPECT_EQ(world.answers[0].status, test.status);
        EXPECT_EQ(world.answers[0].message.empty(), test.status == ExitSuccess) << world.answers[0].message;
        if (test.answer < 0)
        {
            EXPECT_TRUE(world.posted.empty());
            continue;
        }
        ASSERT_EQ(world.posted.size(), 1u);
        EXPECT_EQ(world.posted[0].Kind, AddressAnswered);
        EXPECT_EQ(world.posted[0].Text, AnnexMac);
        EXPECT_EQ(world.posted[0].Detail, "192.0.2.77");
        // The event's Text is the MAC and its Detail the shown address. Its id is 1 for a
        // confirmation and 0 for a refusal. A device not shown as unconfirmed gets ExitFailure
        // with a message, and nothing is posted.
        EXPECT_EQ(world.posted[0].GetId(), test.answer);
    }
}
