// A mounted volume whose device or path stops answering shows as
// unavailable, is said to be unreachable when chosen, and comes back by
// itself: shown mounted when its path answers again, mounted again when its
// device is announced again, unless the user unmounted it meanwhile.
#include "support/Announcements.h"
#include "support/DispatcherWorld.h"
#include "support/FakeTools.h"
#include "support/ScopedPathPrefix.h"

#include "core/base/WorkerThread.h"
#include "core/model/VolumeAvailability.h"
#include "core/volumes/VolumeJobs.h"
#include "core/volumes/VolumePlace.h"
#include "core/listing/ShareListingJob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace
{
using W = DispatcherWorld;
using Strings = std::vector<std::string>;

// The message expected whenever an unavailable Docs is chosen or asked to be mounted.
const char* const Unreachable = "ShowMessage(The volume Docs is unavailable: its device cannot be reached.)";

// Office's announcement (its TXT record), as DNS-SD brings it again.
VelEvent OfficeAnnounced()
{
    // A resolved announcement giving Office the address 127.0.0.2. The probes, mount-table entries
    // and mount paths below all expect that address.
    return Announcements::Resolved("Office", {"NAME=Torvik Duo", "IP=127.0.0.2", "MAC=00:11:22:33:44:55"});
}

// Precondition: the world's Office must list a share named Docs, because the lookup result is
// dereferenced directly.
VelShare& Docs(W& w)
{
    return *w.Office().Shares->FindByName("Docs");
}

ShareMountState StateOf(W& w, const char* share)
{
    return w.Office().Shares->FindByName(share)->MountState;
}

// These preparations set the state directly, without any mount job running.
void DocsMounted(W& w)
{
    Docs(w).MountState = ShareMounted;
}

void DocsUnavailable(W& w)
{
    Docs(w).MountState = ShareUnavailable;
}

// One event on a prepared world: the window calls, the checks asked for,
// and what `check` looks at.
struct Case
{
    const char* name;
    std::function<void(W&)> prepare;
    std::function<VelEvent()> event;
    // calls are the window calls expected, in order, and checks are the probes and path checks the
    // world recorded. Both are compared whole, so anything extra fails the row.
    Strings calls;
    Strings checks;
    std::function<void(W&)> check;
};

const Case cases[] = {
    {"a withdrawn device keeps its record, its mounted volume unavailable", DocsMounted,
     [] { return VelEvent::DeviceRemoved("Office", W::OfficeMac); }, {"RefreshVolumeList"}, {},
     [](W& w) {
         EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs"));
         EXPECT_EQ(ShareNotMounted, StateOf(w, "Media")) << "a volume not mounted stays as it was";
     }},
    {"a withdrawn device without mounted volumes goes as before", [](W&) {},
     [] { return VelEvent::DeviceRemoved("Office", W::OfficeMac); }, {"NotifyConfiguration(00:11:22:33:44:55,1)"}, {},
     [](W& w) { EXPECT_EQ(ShareNotMounted, StateOf(w, "Docs")); }},
    {"a path that did not answer makes its volume unavailable and its device probed", DocsMounted,
     [] { return VelEvent::VolumeChecked("Docs", "Office", W::OfficeMac, false); }, {"RefreshVolumeList"},
     {"probe 00:11:22:33:44:55 127.0.0.2"}, [](W& w) { EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs")); }},
    {"a path that answers again shows its volume mounted", DocsUnavailable,
     [] { return VelEvent::VolumeChecked("Docs", "Office", W::OfficeMac, true); }, {"RefreshVolumeList"}, {},
     [](W& w) { EXPECT_EQ(ShareMounted, StateOf(w, "Docs")); }},
    {"a path check of a volume not mounted changes nothing", [](W&) {},
     [] { return VelEvent::VolumeChecked("Docs", "Office", W::OfficeMac, false); }, {}, {},
     [](W& w) { EXPECT_EQ(ShareNotMounted, StateOf(w, "Docs")); }},
    {"a volume that stays unanswered asks for no further probe", DocsUnavailable,
     [] { return VelEvent::VolumeChecked("Docs", "Office", W::OfficeMac, false); }, {}, {},
     [](W& w) { EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs")); }},
    {"a closed SMB port makes the mounted volumes unavailable", DocsMounted,
     [] { return VelEvent::DeviceProbed(W::OfficeMac, "127.0.0.2", false); }, {"RefreshVolumeList"}, {},
     [](W& w) { EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs")); }},
    {"an open port has the unavailable volumes' paths checked again", DocsUnavailable,
     [] { return VelEvent::DeviceProbed(W::OfficeMac, "127.0.0.2", true); }, {}, {"check Docs"},
     [](W& w) { EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs")) << "an open port is no proof: a stalled server has one"; }},
    {"a probe of an address the device no longer has says nothing", DocsMounted,
     [] { return VelEvent::DeviceProbed(W::OfficeMac, "127.0.0.99", false); }, {}, {},
     [](W& w) { EXPECT_EQ(ShareMounted, StateOf(w, "Docs")); }},
    {"choosing an unavailable volume says at once it cannot be reached, and checks it", DocsUnavailable,
     [] { return VelEvent::VolumeMounted("Docs", "Office", true, W::OfficeMac); }, {Unreachable}, {"check Docs"},
     [](W& w) { EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs")); }},
    {"asking to mount an unavailable volume says the same and mounts nothing", DocsUnavailable,
     [] { return VelEvent::MountRequest("Docs", "Office", true, W::OfficeMac); }, {Unreachable}, {"check Docs"},
     [](W& w) { EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs")); }},
    {"the user unmounting an unavailable volume ends it", DocsUnavailable,
     [] { return VelEvent::UnmountRequest("Office", "Docs", W::OfficeMac); }, {"RefreshVolumeList"}, {},
     [](W& w) {
         // The user's unmount ends the unavailable state for good: Docs is dropped from the
         // volumes to mount again.
         EXPECT_EQ(ShareNotMounted, StateOf(w, "Docs"));
         EXPECT_TRUE(VolumeAvailability::ToMountAgain(w.Office()).empty()) << "not mounted again when back";
     }},
    {"the session's mounts changing leave an unavailable volume as it is", DocsUnavailable,
     [] { return VelEvent::MountsChanged(); }, {}, {},
     [](W& w) { EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs")); }},
    {"probe now asks devices with mounted volumes, and their volumes' paths",
     [](W& w) {
         // With Docs mounted and Media unavailable, the probe asks Office once at its address and
         // checks both paths.
         DocsMounted(w);
         w.Office().Shares->FindByName("Media")->MountState = ShareUnavailable;
     },
     [] { return VelEvent::ProbeVolumes(); }, {}, {"probe 00:11:22:33:44:55 127.0.0.2", "check Docs", "check Media"},
     [](W&) {}},
    {"probe now asks nothing when nothing is mounted", [](W&) {}, [] { return VelEvent::ProbeVolumes(); }, {}, {},
     [](W&) {}},
    {"a share list read again keeps the volume unavailable and does not mount it automatically",
     [](W& w) {
         DocsUnavailable(w);
         // Auto-mount is switched on for Docs, yet the parsed list must neither mount it nor start
         // another listing while it is unavailable.
         w.WriteSetting(SettingsStore::AutoMountKey(W::OfficeMac, "Docs"), true);
     },
     [] {
         // The result a listing job would post after parsing Office's share list, with Docs
         // enabled.
         return ShareListingJob::ResultEvent(W::OfficeMac, ShareListParsed,
                                             "<r><s><share name=\"Docs\" status=\"enabled\"/></s></r>");
     },
     {"RefreshVolumeList", "RefreshCurrentDevice"}, {},
     [](W& w) {
         EXPECT_EQ(ShareUnavailable, StateOf(w, "Docs"));
         EXPECT_TRUE(w.listings.empty());
     }},
};
} // namespace

TEST(VolumeAvailability, EachEventHasExactlyItsEffects)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, is prepared, and then receives exactly one event before
        // the calls, checks and share states are compared.
        auto world = std::make_unique<W>();
        c.prepare(*world);
        world->dispatcher.Dispatch(c.event());
        EXPECT_EQ(c.calls, world->windows.calls);
        EXPECT_EQ(c.checks, world->checks);
        c.check(*world);
    }
}

// Office comes back after it was withdrawn with Docs mounted: Docs is
// mounted again at its folder without a click (the kernel method here, with
// a recording smbmount); Media, which the user unmounted meanwhile, is not.
TEST(VolumeAvailability, AVolumeMountedWhenItsDeviceWentIsMountedAgainWhenItIsBack)
{
    FakeTools tools;
    tools.Add("smbmount");
    tools.Add("smbumount");
    // The recording tools are put first on the search path for the length of the test, so mounts
    // started by the dispatcher run them.
    const ScopedPathPrefix path(tools.Folder());
    VolumeJobs::UseMethod(MountMethod::Cifs);
    W w;
    DocsMounted(w);
    w.Office().Shares->FindByName("Media")->MountState = ShareMounted;
    // Withdrawing Office with both volumes mounted makes both unavailable. The user then unmounts
    // Media, and the window calls so far are cleared so only the announcement's calls are
    // compared.
    w.dispatcher.Dispatch(VelEvent::DeviceRemoved("Office", W::OfficeMac));
    ASSERT_EQ(ShareUnavailable, StateOf(w, "Media"));
    w.dispatcher.Dispatch(VelEvent::UnmountRequest("Office", "Media", W::OfficeMac));
    w.windows.calls.clear();

    // Announcing Office again starts remounting Docs only and reads its share list again.
    w.dispatcher.Dispatch(OfficeAnnounced());
    EXPECT_EQ(ShareMounting, StateOf(w, "Docs"));
    EXPECT_EQ(ShareNotMounted, StateOf(w, "Media")) << "the user unmounted it";
    ASSERT_EQ(1u, w.listings.size()) << "its share list is read again";
    EXPECT_EQ(Strings({"ClearNoDeviceYet", "RefreshVolumeList"}), w.windows.calls)
        << "quietly: no \"listing\" shown";
    const auto mounted = [&] {
        for (const FakeTools::Call& call : tools.Calls())
        {
            if (call.program == "smbmount")
                return true;
        }
        return false;
    };
    // The mount runs asynchronously, so the recorded calls are polled every 20 ms, up to 100
    // times, before the smbmount calls are counted.
    for (int tries = 0; tries < 100 && !mounted(); ++tries)
        wxMilliSleep(20);
    std::vector<FakeTools::Call> mounts;
    for (const FakeTools::Call& call : tools.Calls())
    {
        if (call.program == "smbmount")
            mounts.push_back(call);
    }
    ASSERT_EQ(1u, mounts.size());
    // smbmount gets the share's path at the announced address first and the mount folder second.
    EXPECT_EQ("//127.0.0.2/Docs", mounts[0].arguments.at(0));
    EXPECT_EQ(VolumePlace::MountFolder("Office", "Docs").utf8_string(), mounts[0].arguments.at(1))
        << "at the same folder";
}

// A kernel mount outlives its server's absence (the kernel reconnects it):
// still in the mount table when the device is back, it is shown mounted.
TEST(VolumeAvailability, AKernelMountStillInTheTableIsMountedAgainAsItIs)
{
    VolumeJobs::UseMethod(MountMethod::Cifs);
    W w;
    DocsUnavailable(w);
    // Docs is in the mount table at its folder, so the announcement shows it mounted with no mount
    // job.
    w.AddMountEntry("//127.0.0.2/Docs", VolumePlace::MountFolder("Office", "Docs"));
    w.dispatcher.Dispatch(OfficeAnnounced());
    EXPECT_EQ(ShareMounted, StateOf(w, "Docs"));
}

TEST(VolumeAvailability, OnlyMountedVolumesBecomeUnavailableAndOnlyUnavailableOnesComeBack)
{
    // For each starting state, a row gives the state after PathLost and, from the same start,
    // after PathAnswered. Only Mounted becomes Unavailable, and only Unavailable becomes Mounted;
    // every other combination stays as it was.
    const struct
    {
        ShareMountState before, lost, answered;
    } rows[] = {
        {ShareNotMounted, ShareNotMounted, ShareNotMounted},
        {ShareMounting, ShareMounting, ShareMounting},
        {ShareMounted, ShareUnavailable, ShareMounted},
        {ShareMountFailed, ShareMountFailed, ShareMountFailed},
        {ShareUnavailable, ShareUnavailable, ShareMounted},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.before);
        VelShare share;
        share.MountState = row.before;
        VolumeAvailability::PathLost(share);
        EXPECT_EQ(row.lost, share.MountState);
        // The state is reset so PathAnswered starts from the same state PathLost did.
        share.MountState = row.before;
        VolumeAvailability::PathAnswered(share);
        EXPECT_EQ(row.answered, share.MountState);
    }
}

// What the desktop is told: a volume going out of reach once as it goes, and
// once as it is back (whether its path answers again or it was mounted again
// at its folder); nothing for a volume that was not mounted, none again for
// one already told, and a mount the user took over is told as a mount. The
// mounts and unmounts started run a recording smbmount and smbumount, `jobs`
// calls in all, which each case waits for.
TEST(VolumeAvailability, GoingAndComingBackAreToldOnceEach)
{
    VolumeJobs::UseMethod(MountMethod::Cifs);
    using Step = std::function<void(W&)>;
    // Wraps an event maker in a step that dispatches a fresh event each time it runs, so one step
    // can appear twice in a case.
    const auto dispatch = [](std::function<VelEvent()> event) {
        return [event](W& w) { w.dispatcher.Dispatch(event()); };
    };
    const Step removed = dispatch([] { return VelEvent::DeviceRemoved("Office", W::OfficeMac); });
    const Step pathLost = dispatch([] { return VelEvent::VolumeChecked("Docs", "Office", W::OfficeMac, false); });
    const Step pathAnswers = dispatch([] { return VelEvent::VolumeChecked("Docs", "Office", W::OfficeMac, true); });
    const Step portClosed = dispatch([] { return VelEvent::DeviceProbed(W::OfficeMac, "127.0.0.2", false); });
    const Step announced = dispatch(OfficeAnnounced);
    // Puts Docs in the mount table, as a kernel mount kept across the server's absence would leave
    // it.
    const Step kernelMountKept = [](W& w) {
        w.AddMountEntry("//127.0.0.2/Docs", VolumePlace::MountFolder("Office", "Docs"));
    };
    // Ends a remount by putting Docs in the mount table and then dispatching its mounted event.
    const Step mountEnds = [&](W& w) {
        kernelMountKept(w);
        w.dispatcher.Dispatch(VelEvent::VolumeMounted("Docs", "Office", false, W::OfficeMac));
    };
    const Step mountFails = dispatch([] {
        return VelEvent::MountFailed("//127.0.0.2/Docs", "", W::OfficeMac, MountFailureUnreachable);
    });
    const Step userUnmounts = dispatch([] { return VelEvent::UnmountRequest("Office", "Docs", W::OfficeMac); });
    const struct
    {
        const char* name;
        Step prepare;
        std::vector<Step> steps;
        Strings told;
        // told is the list of outcomes the desktop must receive, in order, and jobs is the count
        // of recorded tool calls after all workers finish.
        size_t jobs;
    } cases[] = {
        {"a withdrawn device: each mounted volume, once", [](W& w) {
             // Both volumes are mounted, so each is told once; the second withdrawal and the
             // closed port after it tell nothing more.
             DocsMounted(w);
             w.Office().Shares->FindByName("Media")->MountState = ShareMounted;
         },
         {removed, removed, portClosed}, {"Unavailable Docs", "Unavailable Media"}, 0},
        {"a path that stops answering, then answers", DocsMounted, {pathLost, pathLost, pathAnswers, pathAnswers},
         {"Unavailable Docs", "Available Docs"}, 0},
        {"a closed port", DocsMounted, {portClosed}, {"Unavailable Docs"}, 0},
        {"volumes not mounted", [](W&) {}, {removed, pathLost, pathAnswers}, {}, 0},
        {"mounted again at its folder when its device is back", DocsMounted, {removed, announced, mountEnds},
         {"Unavailable Docs", "Available Docs"}, 1},
        {"a kernel mount that outlived its server", DocsMounted, {removed, kernelMountKept, announced},
         {"Unavailable Docs", "Available Docs"}, 0},
        {"mounted again in vain", DocsMounted, {removed, announced, mountFails},
         {"Unavailable Docs", "MountFailed Docs"}, 1},
        {"unmounted by the user while it was being mounted again", DocsMounted,
         {removed, announced, userUnmounts, mountEnds}, {"Unavailable Docs", "Mounted Docs"}, 2},
        {"unmounted by the user while unavailable, then the device back", DocsMounted,
         {removed, userUnmounts, announced}, {"Unavailable Docs"}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeTools tools;
        tools.Add("smbmount");
        tools.Add("smbumount");
        const ScopedPathPrefix path(tools.Folder());
        // A fresh world and fresh recording tools for each case, so no outcomes or tool calls
        // carry over into the next case.
        auto world = std::make_unique<W>();
        c.prepare(*world);
        for (const Step& step : c.steps)
            step(*world);
        EXPECT_EQ(c.told, world->outcomes);
        // Waits up to five seconds for the started jobs, because a count taken earlier could miss
        // a job still running.
        EXPECT_TRUE(WorkerThread::WaitForAll(std::chrono::seconds(5)));
        EXPECT_EQ(c.jobs, tools.Calls().size());
    }
}
