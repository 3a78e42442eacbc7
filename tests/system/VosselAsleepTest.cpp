// The Vossel receiver while nothing happens: its thread sleeps (no periodic
// wake-up) and still wakes at once for a stop request.
#include "core/discovery/VelVossel.h"
#include "support/EventSink.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each kernel thread of this process is a directory under /proc/self/task named by its id, and the
// "." and ".." entries are skipped. The set taken before Start() and the set taken after it
// together single out the receiver's thread.
std::set<std::string> ThreadIds()
{
    std::set<std::string> ids;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(tasks))
        {
            if (entry->d_name[0] != '.')
                ids.insert(entry->d_name);
        }
        closedir(tasks);
    }
    return ids;
}

// Times the thread was switched out (woke up afterwards): voluntary and
// involuntary, from the kernel's own count.
long Wakeups(const std::string& thread)
{
    // Both the voluntary_ctxt_switches and nonvoluntary_ctxt_switches lines contain the searched
    // text, so the total is their sum. If the thread has ended, the file does not open and the
    // result stays 0.
    std::ifstream status("/proc/self/task/" + thread + "/status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
    {
        if (line.find("ctxt_switches:") != std::string::npos)
            total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

size_t Active(const EventSink& listener)
{
    size_t count = 0;
    for (const auto& event : listener.events)
        count += event->Kind == VosselStatus && event->GetId() == VelVossel::Listening ? 1 : 0;
    return count;
}
} // namespace

TEST(VosselAsleep, ReceiverSleepsUntilAStopRequestWakesItAtOnce)
{
    EventSink listener;
    VelVossel receiver;
    const std::set<std::string> before = ThreadIds();
    ASSERT_TRUE(receiver.Start());
    std::string thread;
    // If several threads appear during Start(), the last new id in the set's string order is kept.
    for (const std::string& id : ThreadIds())
    {
        if (!before.count(id))
            thread = id;
    }
    ASSERT_FALSE(thread.empty());
    ASSERT_TRUE(EventSink::WaitUntil([&] { return Active(listener) == 1; }, 5));
    // The baseline is read only after the Listening event and a short settle, so that switches
    // caused by start-up do not count against the sleep window.
    EventSink::Settle(0.2);

    const long asleep = Wakeups(thread);
    std::this_thread::sleep_for(3s);
    // One switch is tolerated in the three seconds (41 before and 42 after still passes), while a
    // periodic wake-up would add several.
    EXPECT_LE(Wakeups(thread) - asleep, 1) << "the receiver woke while nothing happened";
    EXPECT_EQ(1u, Active(listener));

    const auto asked = Clock::now();
    receiver.RequestStop(true);
    receiver.Join();
    // A receiver that polled for the request, rather than being woken by it, would take up to one
    // poll period here.
    EXPECT_LT(Clock::now() - asked, 200ms);
}
