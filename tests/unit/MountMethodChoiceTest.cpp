#include "core/app/MountMethodChoice.h"
#include "core/volumes/VolumeJobs.h"
#include "support/EventSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
const char* const Mac = "02:10:20:12:34:56";
} // namespace

// A setting that names the method needs no bus: nothing waits.
TEST(MountMethodChoice, NamedMethodIsUsedAtOnce)
{
    EventSink sink;
    const VelEvent mount = VelEvent::MountRequest("Docs", "Office", false, Mac);
    MountMethodChoice choice([] {
        ADD_FAILURE() << "the bus was asked although the setting names the method";
        return true;
    });
    choice.Start("cifs");
    EXPECT_TRUE(choice.IsDecided());
    EXPECT_EQ(MountMethod::Cifs, VolumeJobs::Method());
    EXPECT_FALSE(choice.Hold(mount));
    EventSink::Settle(0.1);
    EXPECT_EQ(0u, sink.CountOf(MountMethodDecided));
}

// "auto": the question goes to a worker while this thread goes on; the
// volume events that come meanwhile wait and are handed back in order, the
// others pass.
TEST(MountMethodChoiceThreads, AutoAsksOnAWorkerAndHoldsVolumeEventsUntilTheAnswer)
{
    EventSink sink;
    const VelEvent mount = VelEvent::MountRequest("Docs", "Office", false, Mac);
    std::atomic<bool> answer{false};
    const std::thread::id interfaceThread = std::this_thread::get_id();
    std::atomic<bool> askedElsewhere{false};
    MountMethodChoice choice([&] {
        askedElsewhere = std::this_thread::get_id() != interfaceThread;
        // Answers only once this thread has held the events.
        for (int i = 0; i < 400 && !answer.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return false;
    });
    choice.Start("auto");
    EXPECT_FALSE(choice.IsDecided());
    EXPECT_TRUE(choice.Hold(mount));
    EXPECT_FALSE(choice.Hold(VelEvent::ShowConfiguration()));
    EXPECT_TRUE(choice.Hold(VelEvent::ShareListReceived(Mac, 0, {})));
    answer = true;

    ASSERT_TRUE(sink.WaitForKind(MountMethodDecided));
    EXPECT_TRUE(askedElsewhere.load()) << "the bus was asked on the interface thread";
    const std::vector<std::unique_ptr<VelEvent>> held = choice.Decide(*sink.Find(MountMethodDecided));
    EXPECT_TRUE(choice.IsDecided());
    EXPECT_EQ(MountMethod::Cifs, VolumeJobs::Method());
    ASSERT_EQ(2u, held.size());
    EXPECT_EQ(MountRequest, held[0]->Kind);
    EXPECT_EQ("Docs", held[0]->Text);
    EXPECT_EQ(ShareListReceived, held[1]->Kind);
    EXPECT_FALSE(choice.Hold(mount)) << "an event held after the answer";
    EXPECT_TRUE(choice.Decide(*sink.Find(MountMethodDecided)).empty());
}
