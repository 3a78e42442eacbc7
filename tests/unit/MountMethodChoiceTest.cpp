/*
 * Tests MountMethodChoice, which settles the mount method VolumeJobs uses, either straight from
 * the setting or by asking a callback on a worker thread. Until the method is decided, Hold keeps
 * volume events; Decide, given the MountMethodDecided event the worker posts, sets the method and
 * hands the held events back in arrival order. Posted events are read through an EventSink.
 */
#include "core/engine/MountMethodChoice.h"
#include "core/volumes/VolumeJobs.h"
#include "support/EventSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
const char* const Mac = "02:10:20:12:34:56";
} // namespace

// A setting that names the method needs no bus: nothing waits.
TEST(MountMethodChoice, NamedMethodIsUsedAtOnce)
{
    EventSink sink;
    const VelEvent mount = VelEvent::MountRequest("Docs", "Office", false, Mac);
    // The callback fails the test if run: a setting naming the method must not ask.
    MountMethodChoice choice([] {
        ADD_FAILURE() << "the bus was asked although the setting names the method";
        return true;
    });
    choice.Start("cifs");
    EXPECT_TRUE(choice.IsDecided());
    EXPECT_EQ(MountMethod::Cifs, VolumeJobs::Method());
    EXPECT_FALSE(choice.Hold(mount));
    // Gives any worker time to post, so the zero count shows none was started.
    EventSink::Settle(0.1);
    EXPECT_EQ(0u, sink.CountOf(MountMethodDecided));
}

// "auto": the question goes to a worker while this thread goes on; every
// event that mounts, unmounts, opens or judges a volume waits and is handed
// back in order, the others pass.
TEST(MountMethodChoiceThreads, AutoAsksOnAWorkerAndHoldsVolumeEventsUntilTheAnswer)
{
    EventSink sink;
    std::atomic<bool> answer{false};
    const std::thread::id interfaceThread = std::this_thread::get_id();
    std::atomic<bool> askedElsewhere{false};
    // Records whether it runs off the interface thread, then waits up to 400 times 5 ms, 2 s, for
    // the flag, so the answer comes only after every event below was offered.
    MountMethodChoice choice([&] {
        askedElsewhere = std::this_thread::get_id() != interfaceThread;
        // Answers only once this thread has held the events.
        for (int i = 0; i < 400 && !answer.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A false answer leads to the CIFS method, as checked after Decide.
        return false;
    });
    choice.Start("auto");
    EXPECT_FALSE(choice.IsDecided());
    const struct
    {
        VelEvent event;
        bool held;
    } cases[] = {
        {VelEvent::MountRequest("Docs", "Office", false, Mac), true},
        {VelEvent::ShowConfiguration(), false},
        {VelEvent::ShareListReceived(Mac, 0, {}), true},
        {VelEvent::VolumeMounted("Media", "Office", true, Mac), true},
        {VelEvent::UnmountRequest("Office", "Music", Mac), true},
        {VelEvent::DeviceSelected(Mac), false},
        {VelEvent::FtpOpenRequest("Files", "Office", Mac), true},
        {VelEvent::MountsChanged(), true},
        {VelEvent::UnmountDone("Music", "Office", Mac), false},
    };
    std::vector<const VelEvent*> expected;
    for (const auto& c : cases)
    {
        // Mount and unmount requests, FTP opens, share lists, mounted notices and mount-table
        // changes are held; showing the configuration, selecting a device and an unmount-done
        // notice pass.
        EXPECT_EQ(c.held, choice.Hold(c.event)) << "kind " << c.event.Kind;
        if (c.held)
            expected.push_back(&c.event);
    }
    answer = true;

    ASSERT_TRUE(sink.WaitForKind(MountMethodDecided));
    EXPECT_TRUE(askedElsewhere.load()) << "the bus was asked on the interface thread";
    // Decide returns its own copies of the held events, so they are compared field by field with
    // the table, not by address.
    const std::vector<std::unique_ptr<VelEvent>> held = choice.Decide(*sink.Find(MountMethodDecided));
    EXPECT_TRUE(choice.IsDecided());
    EXPECT_EQ(MountMethod::Cifs, VolumeJobs::Method());
    ASSERT_EQ(expected.size(), held.size());
    for (size_t i = 0; i < held.size(); ++i)
    {
        EXPECT_EQ(expected[i]->Kind, held[i]->Kind) << i;
        EXPECT_EQ(expected[i]->Text, held[i]->Text) << i;
        EXPECT_EQ(expected[i]->Detail, held[i]->Detail) << i;
        EXPECT_EQ(expected[i]->Name, held[i]->Name) << i;
        EXPECT_EQ(expected[i]->GetId(), held[i]->GetId()) << i;
    }
    EXPECT_FALSE(choice.Hold(cases[0].event)) << "an event held after the answer";
    // A second Decide with the same event returns nothing: the held events are handed back once.
    EXPECT_TRUE(choice.Decide(*sink.Find(MountMethodDecided)).empty());
}
