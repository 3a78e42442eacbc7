// Two devices announced under one name: every volume request and every
// worker's result names its device by MAC address, so each reaches the
// device it was meant for, whatever the other device of that name and
// whatever device the configuration window shows.
#include "support/DispatcherWorld.h"
#include "support/EventSink.h"
#include "support/FakeTools.h"
#include "support/ScopedPathPrefix.h"

#include "core/volumes/VolumeJobs.h"
#include "core/volumes/VolumePlace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include <unistd.h>

namespace
{
using W = DispatcherWorld;

// The twin's MAC, distinct from Office's. Every event below names the twin by this MAC while
// giving Office's name.
const wxString TwinMac = "02:00:00:00:00:77";

// Office, and its twin announced after it under the same name, each with
// Docs and Media; Office, the first of the name, is the current device. The
// workers run with stand-in tools (smbmount enters what it mounted in the
// mount table, as the real one does) and their results go back to the
// dispatcher as in the application.
struct Twins
{
    Twins()
    {
        // The fake smbmount appends "$1 $2 cifs rw 0 0" to the world's mount table, so a volume it
        // mounts becomes visible to the code that reads that table.
        tools.Add("smbmount", "printf '%s %s cifs rw 0 0\\n' \"$1\" \"$2\" >> '" + world.mountTable + "'");
        tools.Add("smbumount");
        const std::string konqueror = tools.Add("konqueror");
        // Linking the fake konqueror in as the first file manager means an FtpOpenRequest launches
        // it, and its arguments can be read back.
        EXPECT_EQ(0, ::symlink(konqueror.c_str(), world.Places().fileManagers.at(0).c_str()));
        world.AddDevice("Office", TwinMac, "127.0.0.9", "Torvik Duo", {"Docs", "Media"});
        // The configuration window shows Office, so a request that fell back to the selected
        // device would also land on the wrong one.
        world.windows.selectedMac = W::OfficeMac;
    }

    // The twin is looked up by MAC, because its name also matches Office.
    VelDevice& Twin() { return *world.devices.FindByMac(TwinMac); }

    static int StateOf(const VelDevice& device, const wxString& share)
    {
        // Callers pass only Docs or Media, the shares both devices were given.
        return device.Shares->FindByName(share)->MountState;
    }
    static void SetState(VelDevice& device, const wxString& share, ShareMountState state)
    {
        device.Shares->FindByName(share)->MountState = state;
    }
    // Marks the share mounted on both devices, so an unmount case can show that only the twin's
    // share changed.
    void BothMounted(const wxString& share)
    {
        SetState(world.Office(), share, ShareMounted);
        SetState(Twin(), share, ShareMounted);
    }

    W world;
    FakeTools tools;
    // Members are built in declaration order, so tools already exists when its folder is read
    // here.
    ScopedPathPrefix path{tools.Folder()};
    // Each event the workers post goes back into world.dispatcher, as in the application. Being
    // declared last, the sink is destroyed first, before the world it forwards to.
    EventSink sink{[this](const VelEvent& event) { world.dispatcher.Dispatch(event); }};
};

struct Case
{
    const char* name;
    std::function<void(Twins&)> prepare;
    // The event is made by a function so each run of a case gets a fresh one.
    std::function<VelEvent()> event;
    // What shows that everything the event set going has come back.
    std::function<bool(Twins&)> done;
    std::function<void(Twins&)> check;
};

void Nothing(Twins&)
{
}

// Used where the check needs no worker's result, so it can run right after Dispatch returns.
bool AtOnce(Twins&)
{
    return true;
}

// What a result of the workers carried.
std::function<bool(Twins&)> Arrived(int kind)
{
    // WaitUntil polls this until the sink has received any event of that kind.
    return [kind](Twins& t) { return t.sink.Find(kind) != nullptr; };
}

void ArrivedForTheTwin(Twins& t, int kind)
{
    const VelEvent* result = t.sink.Find(kind);
    ASSERT_NE(nullptr, result);
    // The result's Name carries the MAC, which is what lets the dispatcher tell the twin from
    // Office.
    EXPECT_EQ(TwinMac, result->Name);
}

const Case cases[] = {
    {"MountRequest mounts the twin's volume at its address, and its VolumeMounted marks the twin's share", Nothing,
     [] { return VelEvent::MountRequest("Docs", "Office", false, TwinMac); }, Arrived(VolumeMounted),
     [](Twins& t) {
         ArrivedForTheTwin(t, VolumeMounted);
         EXPECT_EQ(ShareMounted, Twins::StateOf(t.Twin(), "Docs"));
         // Office's Docs is untouched; routing by name would have marked this one instead.
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.world.Office(), "Docs"));
         const auto mounts = t.tools.CallsOf("smbmount");
         ASSERT_EQ(1u, mounts.size());
         EXPECT_EQ("//127.0.0.9/Docs", mounts[0].arguments.front());
     }},
    {"VolumeMounted marks the twin's share, which the mount table holds at the twin's address",
     [](Twins& t) { t.world.AddMountEntry("//127.0.0.9/Docs", VolumePlace::MountFolder("Office", "Docs")); },
     [] { return VelEvent::VolumeMounted("Docs", "Office", false, TwinMac); }, AtOnce,
     [](Twins& t) {
         EXPECT_EQ(ShareMounted, Twins::StateOf(t.Twin(), "Docs"));
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.world.Office(), "Docs"));
     }},
    {"UnmountRequest unmounts for the twin, and its UnmountDone marks the twin's share",
     [](Twins& t) { t.BothMounted("Docs"); }, [] { return VelEvent::UnmountRequest("Office", "Docs", TwinMac); },
     Arrived(UnmountDone),
     [](Twins& t) {
         ArrivedForTheTwin(t, UnmountDone);
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.Twin(), "Docs"));
         // Office stays mounted, because only the twin's share was unmounted.
         EXPECT_EQ(ShareMounted, Twins::StateOf(t.world.Office(), "Docs"));
         EXPECT_EQ(1u, t.tools.CallsOf("smbumount").size());
     }},
    {"UnmountDone marks the twin's share", [](Twins& t) { t.BothMounted("Docs"); },
     [] { return VelEvent::UnmountDone("Docs", "Office", TwinMac); }, AtOnce,
     [](Twins& t) {
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.Twin(), "Docs"));
         EXPECT_EQ(ShareMounted, Twins::StateOf(t.world.Office(), "Docs"));
     }},
    {"the twin's volume is not mounted in the folder the first device's mounted volume of its name holds",
     [](Twins& t) { Twins::SetState(t.world.Office(), "Docs", ShareMounted); },
     [] { return VelEvent::MountRequest("Docs", "Office", false, TwinMac); }, AtOnce,
     [](Twins& t) {
         // Office's mounted Docs already holds the folder that both devices' Docs map to, so the
         // request is refused before smbmount runs and the message names that folder.
         EXPECT_TRUE(t.tools.CallsOf("smbmount").empty());
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.Twin(), "Docs"));
         EXPECT_EQ(ShareMounted, Twins::StateOf(t.world.Office(), "Docs"));
         EXPECT_EQ("ShowMessage(The volume Docs could not be mounted. Its folder " +
                       VolumePlace::MountFolder("Office", "Docs").utf8_string() +
                       " is in use by a volume of another device of the same name.)",
                   t.world.windows.calls.back());
     }},
    {"nor in the folder of an unavailable volume, to be mounted again there",
     [](Twins& t) { Twins::SetState(t.world.Office(), "Docs", ShareUnavailable); },
     [] { return VelEvent::MountRequest("Docs", "Office", false, TwinMac); }, AtOnce,
     [](Twins& t) {
         // An unavailable volume of Office keeps its folder too, so again smbmount is never
         // called.
         EXPECT_TRUE(t.tools.CallsOf("smbmount").empty());
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.Twin(), "Docs"));
     }},
    {"a volume of another name mounted on the first device leaves the twin's folder free",
     [](Twins& t) { Twins::SetState(t.world.Office(), "Media", ShareMounted); },
     [] { return VelEvent::MountRequest("Docs", "Office", false, TwinMac); }, Arrived(VolumeMounted),
     [](Twins& t) { EXPECT_EQ(ShareMounted, Twins::StateOf(t.Twin(), "Docs")); }},
    {"FtpOpenRequest opens the twin's address", Nothing,
     [] { return VelEvent::FtpOpenRequest("Docs", "Office", TwinMac); },
     [](Twins& t) { return !t.tools.CallsOf("konqueror").empty(); },
     [](Twins& t) {
         // The ftp location is built from the twin's address.
         EXPECT_EQ(std::vector<std::string>{"ftp://127.0.0.9/Docs"}, t.tools.CallsOf("konqueror")[0].arguments);
     }},
    {"MountPointFailed marks the twin's share failed",
     [](Twins& t) { Twins::SetState(t.Twin(), "Docs", ShareMounting); },
     [] { return VelEvent::MountPointFailed("//127.0.0.9/Docs", "/m", TwinMac); }, AtOnce,
     [](Twins& t) {
         EXPECT_EQ(ShareMountFailed, Twins::StateOf(t.Twin(), "Docs"));
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.world.Office(), "Docs"));
     }},
    {"a mount folder that cannot be made reports MountPointFailed for the twin",
     [](Twins& t) { std::ofstream(t.world.home.File("kelvo_mount").utf8_string()) << "not a folder\n"; },
     [] { return VelEvent::MountRequest("Docs", "Office", false, TwinMac); }, Arrived(MountPointFailed),
     [](Twins& t) {
         ArrivedForTheTwin(t, MountPointFailed);
         EXPECT_EQ(ShareMountFailed, Twins::StateOf(t.Twin(), "Docs"));
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.world.Office(), "Docs"));
     }},
    {"MountFailed marks the twin's share failed",
     [](Twins& t) { Twins::SetState(t.Twin(), "Media", ShareMounting); },
     [] { return VelEvent::MountFailed("//127.0.0.9/Media", "/m", TwinMac); }, AtOnce,
     [](Twins& t) {
         EXPECT_EQ(ShareMountFailed, Twins::StateOf(t.Twin(), "Media"));
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.world.Office(), "Media"));
     }},
    {"a failing smbmount reports MountFailed for the twin", [](Twins& t) { t.tools.SetStatus("smbmount", 1); },
     [] { return VelEvent::MountRequest("Media", "Office", false, TwinMac); }, Arrived(MountFailed),
     [](Twins& t) {
         ArrivedForTheTwin(t, MountFailed);
         EXPECT_EQ(ShareMountFailed, Twins::StateOf(t.Twin(), "Media"));
         EXPECT_EQ(ShareNotMounted, Twins::StateOf(t.world.Office(), "Media"));
     }},
    {"a failing smbumount reports UnmountFailed for the twin and leaves both shares as they were",
     [](Twins& t) {
         t.BothMounted("Docs");
         t.tools.SetStatus("smbumount", 1);
     },
     [] { return VelEvent::UnmountRequest("Office", "Docs", TwinMac); }, Arrived(UnmountFailed),
     [](Twins& t) {
         ArrivedForTheTwin(t, UnmountFailed);
         // A failed unmount shows a message and leaves both shares marked mounted.
         EXPECT_EQ("ShowMessage(The volume Docs has not been correctly unmounted.)", t.world.windows.calls.back());
         EXPECT_EQ(ShareMounted, Twins::StateOf(t.Twin(), "Docs"));
         EXPECT_EQ(ShareMounted, Twins::StateOf(t.world.Office(), "Docs"));
     }},
};
} // namespace

TEST(TwinDevicesThreads, EveryVolumeEventReachesTheDeviceOfItsMacNotTheFirstOfItsName)
{
    // Each case gets a fresh Twins, so tool calls, the mount table, messages and share states
    // never carry over between cases.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Twins twins;
        c.prepare(twins);
        twins.world.dispatcher.Dispatch(c.event());
        // Asserting the wait makes a result that never arrives fail the case, instead of checking
        // too early.
        ASSERT_TRUE(EventSink::WaitUntil([&] { return c.done(twins); }));
        c.check(twins);
    }
}
