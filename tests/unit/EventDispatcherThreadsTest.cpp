/*
 * Tests the event dispatcher with its real worker threads. Each test dispatches one event, checks
 * the share state the dispatcher sets at once, then waits for the workers' events, dispatches them
 * and checks the final state and what the recording tools received. The fixture makes the first
 * file-manager path a link to the recording konqueror and gives the office device the account
 * bob/pw. Worker events pile up in the event sink and change nothing until a test hands them to
 * the dispatcher, as the application's loop would.
 */
#include "support/DispatcherWorld.h"
#include "support/EventSink.h"
#include "support/FakeTools.h"
#include "support/ScopedPathPrefix.h"

#include "core/volumes/VolumePlace.h"
#include "core/listing/ShareListingJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace
{
using W = DispatcherWorld;

// The dispatcher with real workers: the mount tools and file managers are
// stand-ins that record their calls, and the stand-in smbmount enters what
// it mounted in the test's mount table, as the real one does.
class EventDispatcherThreads : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fake smbmount appends "source folder cifs rw 0 0" from its first two arguments to
        // the test's mount table, so a later scan finds the share mounted; a repeated request then
        // starts no second mount.
        m_tools.Add("smbmount", "printf '%s %s cifs rw 0 0\\n' \"$1\" \"$2\" >> '" + m_world.mountTable + "'");
        m_tools.Add("smbumount");
        m_konqueror = m_tools.Add("konqueror");
        // The link makes the first known file manager run the recording konqueror. symlink fails
        // if that path already exists, and a fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_EQ(0, ::symlink(m_konqueror.c_str(), m_world.Places().fileManagers.at(0).c_str()));
        // These credentials come back in the recorded smbmount calls: bob as the username option,
        // pw as the password.
        m_world.Office().UserName = "bob";
        m_world.Office().Password = "pw";
    }

    // Hands the workers' events back to the dispatcher, as the application
    // does, until `count` have arrived.
    void DispatchWorkerEvents(size_t count)
    {
        // WaitFor fails if fewer than `count` events arrive in time. The loop dispatches every
        // event collected so far, so a test that dispatches twice clears the list in between.
        ASSERT_TRUE(m_events.WaitFor(count));
        for (const auto& event : m_events.events)
            m_world.dispatcher.Dispatch(*event);
    }

    std::vector<FakeTools::Call> CallsOf(const std::string& program) const { return m_tools.CallsOf(program); }

    // Declaration order matters: m_tools is built before m_path, which takes its folder, and
    // m_path is destroyed before m_tools.
    W m_world;
    FakeTools m_tools;
    ScopedPathPrefix m_path{m_tools.Folder()};
    EventSink m_events;
    std::string m_konqueror;
};

// Two enabled shares, so the auto-mount setting alone decides which one is mounted.
const wxString ShareList = "<r><l><share name=\"Auto\" status=\"enabled\"/><share name=\"Manual\" status=\"enabled\"/>"
                           "</l></r>";
} // namespace

TEST_F(EventDispatcherThreads, AutomountMountsWithoutOpening)
{
    // Only Auto has the setting, so parsing the list marks only Auto and starts one mount job for
    // it.
    m_world.WriteSetting(SettingsStore::AutoMountKey(W::OfficeMac, "Auto"), true);
    m_world.dispatcher.Dispatch(ShareListingJob::ResultEvent(W::OfficeMac, ShareListParsed, ShareList));
    EXPECT_TRUE(m_world.Office().Shares->FindByName("Auto")->AutoMount);
    EXPECT_FALSE(m_world.Office().Shares->FindByName("Manual")->AutoMount);
    EXPECT_EQ(ShareMounting, m_world.Office().Shares->FindByName("Auto")->MountState) << "shown under way";
    EXPECT_EQ(ShareNotMounted, m_world.Office().Shares->FindByName("Manual")->MountState);

    // The worker's VolumeMounted carries id 0, which opens no folder; the konqueror check below
    // depends on that.
    DispatchWorkerEvents(1);
    ASSERT_EQ(VolumeMounted, m_events.events[0]->Kind);
    EXPECT_EQ(0, m_events.events[0]->GetId());
    const auto mounts = CallsOf("smbmount");
    ASSERT_EQ(1u, mounts.size());
    const std::vector<std::string> expected = {"//127.0.0.2/Auto",
                                               VolumePlace::MountFolder("Office", "Auto").utf8_string(), "-o",
                                               "username=bob"};
    EXPECT_EQ(expected, mounts[0].arguments);
    EXPECT_EQ("pw", mounts[0].password);
    const VelShare& share = *m_world.Office().Shares->FindByName("Auto");
    EXPECT_EQ(ShareMounted, share.MountState);
    EXPECT_TRUE(CallsOf("konqueror").empty());
}

TEST_F(EventDispatcherThreads, MountRequestMountsAndOpensTheFolderOnce)
{
    m_world.dispatcher.Dispatch(VelEvent::MountRequest("Docs", "Office", true, W::OfficeMac));
    EXPECT_EQ(ShareMounting, m_world.Office().Shares->FindByName("Docs")->MountState);
    EXPECT_EQ("RefreshVolumeList", m_world.windows.calls.back());
    DispatchWorkerEvents(1);
    // Id 1 comes from the request's open flag being true, and that is what makes the folder open.
    EXPECT_EQ(1, m_events.events[0]->GetId());
    EXPECT_EQ(ShareMounted, m_world.Office().Shares->FindByName("Docs")->MountState);
    // The file manager is started without waiting for it, so the test polls for its call.
    ASSERT_TRUE(EventSink::WaitUntil([&] { return !CallsOf("konqueror").empty(); }));
    EXPECT_EQ(std::vector<std::string>{VolumePlace::MountFolder("Office", "Docs").utf8_string()},
              CallsOf("konqueror")[0].arguments);

    // Now in the mount table: asking again starts nothing.
    m_events.events.clear();
    m_world.dispatcher.Dispatch(VelEvent::MountRequest("Docs", "Office", true, W::OfficeMac));
    // False means no worker event came within 0.3 seconds, so no second mount was started.
    EXPECT_FALSE(m_events.WaitFor(1, 0.3));
    EXPECT_EQ(1u, CallsOf("smbmount").size());
    EXPECT_EQ(ShareMounted, m_world.Office().Shares->FindByName("Docs")->MountState) << "nothing under way";
}

TEST_F(EventDispatcherThreads, VolumeMountedWithIdZeroOpensNothing)
{
    // The entry has to be in the table first: the dispatcher takes the state from the mounts, not
    // from the event alone.
    m_world.AddMountEntry("//127.0.0.2/Docs", VolumePlace::MountFolder("Office", "Docs"));
    m_world.dispatcher.Dispatch(VelEvent::VolumeMounted("Docs", "Office", false, W::OfficeMac));
    EXPECT_EQ(ShareMounted, m_world.Office().Shares->FindByName("Docs")->MountState);
    // Not only konqueror: no tool at all is called within 0.3 seconds.
    EXPECT_FALSE(EventSink::WaitUntil([&] { return !m_tools.Calls().empty(); }, 0.3));
}

TEST_F(EventDispatcherThreads, FailedMountMarksTheShareOfTheDeviceItWasFor)
{
    // smbmount exits with status 1, and the window shows another device, so the failure has to
    // land on the device the request was for.
    m_tools.SetStatus("smbmount", 1);
    m_world.windows.selectedMac = W::BackupMac;
    m_world.dispatcher.Dispatch(VelEvent::MountRequest("Media", "Office", false, W::OfficeMac));
    EXPECT_EQ(ShareMounting, m_world.Office().Shares->FindByName("Media")->MountState);
    DispatchWorkerEvents(1);
    EXPECT_EQ(MountFailed, m_events.events[0]->Kind);
    EXPECT_EQ(ShareMountFailed, m_world.Office().Shares->FindByName("Media")->MountState);
    ASSERT_FALSE(m_world.windows.calls.empty());
    // Position 0 means the message begins with this text.
    EXPECT_EQ(0u, m_world.windows.calls.back().find("ShowMessage(The volume //127.0.0.2/Media could not be mounted."));
}

TEST_F(EventDispatcherThreads, UnmountRequestUnmountsTheVolumeFolder)
{
    // Set by hand, since no mount was made; smbumount is given only the folder.
    m_world.Office().Shares->FindByName("Docs")->MountState = ShareMounted;
    m_world.dispatcher.Dispatch(VelEvent::UnmountRequest("Office", "Docs", W::OfficeMac));
    DispatchWorkerEvents(1);
    EXPECT_EQ(UnmountDone, m_events.events[0]->Kind);
    EXPECT_EQ(ShareNotMounted, m_world.Office().Shares->FindByName("Docs")->MountState);
    const auto calls = CallsOf("smbumount");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(std::vector<std::string>{VolumePlace::MountFolder("Office", "Docs").utf8_string()}, calls[0].arguments);
}

TEST_F(EventDispatcherThreads, FtpOpenRequestOpensTheFtpLocation)
{
    m_world.dispatcher.Dispatch(VelEvent::FtpOpenRequest("Docs", "Office", W::OfficeMac));
    ASSERT_TRUE(EventSink::WaitUntil([&] { return !CallsOf("konqueror").empty(); }));
    // The location is built from the device address and share name, and nothing is mounted.
    EXPECT_EQ(std::vector<std::string>{"ftp://127.0.0.2/Docs"}, CallsOf("konqueror")[0].arguments);
    EXPECT_TRUE(CallsOf("smbmount").empty());
}

TEST_F(EventDispatcherThreads, MountingAfterAnApplyUsesTheAccountPassword)
{
    m_world.windows.selectedMac = W::OfficeMac;
    m_world.windows.exists[DispatcherWindows::Dialog::AdminPassword] = true;
    // The apply sends the admin password with its command, but the mount that follows still uses
    // the account's pw.
    m_world.dispatcher.Dispatch(W::ApplyToOffice(true, {}, "admin pw"));
    ASSERT_EQ(1u, m_world.commands.size());
    EXPECT_EQ("admin pw", m_world.commands[0].password);

    m_world.dispatcher.Dispatch(VelEvent::MountRequest("Docs", "Office", false, W::OfficeMac));
    DispatchWorkerEvents(1);
    const auto mounts = CallsOf("smbmount");
    ASSERT_EQ(1u, mounts.size());
    EXPECT_EQ("pw", mounts[0].password);
    EXPECT_EQ("username=bob", mounts[0].arguments.back());
}

// Two devices answer to one name: the volume item's MAC address chooses the
// device, its address and its folder.
TEST_F(EventDispatcherThreads, AVolumeIsChosenByItsDeviceMacNotByItsName)
{
    const wxString twinMac = "02:00:00:00:00:77";
    // Same name "Office" as the first device, but its own MAC, address and folder.
    m_world.AddDevice("Office", twinMac, "127.0.0.9", "Torvik Duo", {"Docs"});
    m_world.dispatcher.Dispatch(VelEvent::MountRequest("Docs", "Office", false, twinMac));
    EXPECT_EQ(ShareMounting, m_world.devices.FindByMac(twinMac)->Shares->FindByName("Docs")->MountState);
    EXPECT_EQ(ShareNotMounted, m_world.Office().Shares->FindByName("Docs")->MountState) << "the first one's is left";
    DispatchWorkerEvents(1);
    const auto mounts = CallsOf("smbmount");
    ASSERT_EQ(1u, mounts.size());
    EXPECT_EQ("//127.0.0.9/Docs", mounts[0].arguments.front());
}

// A mount that comes or goes outside the program: every settled share
// takes the state the mounts give it, and the volume list is refreshed;
// a mount under way is left to its job.
TEST_F(EventDispatcherThreads, MountsChangedSettlesEveryShareByTheMountsOfNow)
{
    VelShare& docs = *m_world.Office().Shares->FindByName("Docs");
    VelShare& media = *m_world.Office().Shares->FindByName("Media");
    // Media is under way, so its mount table entry must not settle it.
    media.MountState = ShareMounting;
    m_world.AddMountEntry("//127.0.0.2/Docs", VolumePlace::MountFolder("Office", "Docs"));
    m_world.AddMountEntry("//127.0.0.2/Media", VolumePlace::MountFolder("Office", "Media"));
    m_world.windows.calls.clear();
    m_world.dispatcher.Dispatch(VelEvent::MountsChanged());
    EXPECT_EQ(ShareMounted, docs.MountState);
    EXPECT_EQ(ShareMounting, media.MountState);
    EXPECT_EQ(std::vector<std::string>{"RefreshVolumeList"}, m_world.windows.calls);

    // An ofstream opened in the default mode truncates the file, so this empties the mount table.
    std::ofstream(m_world.mountTable).flush();
    m_world.dispatcher.Dispatch(VelEvent::MountsChanged());
    EXPECT_EQ(ShareNotMounted, docs.MountState) << "unmounted behind the program's back";
    m_world.windows.calls.clear();
    // A third scan with the table unchanged: no share changes state, so no refresh is asked for.
    m_world.dispatcher.Dispatch(VelEvent::MountsChanged());
    EXPECT_TRUE(m_world.windows.calls.empty()) << "nothing changed, nothing refreshed";
}
