// When the program looks at the network again after the system said it
// changed: bursts make one refresh, nothing runs without a network, and no
// device is listed twice within the interval.
#include "core/engine/RefreshCoalescer.h"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using Clock = RefreshCoalescer::Clock;
using Duration = RefreshCoalescer::Duration;

const Clock::time_point T0 = Clock::time_point() + 1h;

// Fires the timer at `at` and returns what is due.
RefreshCoalescer::Batch FireAt(RefreshCoalescer& coalescer, Clock::time_point at,
                               std::optional<Duration>* rearm = nullptr)
{
    std::optional<Duration> next;
    RefreshCoalescer::Batch batch = coalescer.Take(at, next);
    if (rearm)
        *rearm = next;
    return batch;
}
} // namespace

TEST(RefreshCoalescer, ABurstOfHintsMakesOneRefreshOnceItSettled)
{
    RefreshCoalescer coalescer;
    EXPECT_EQ(RefreshCoalescer::SettleDelay, coalescer.Hint(T0));
    // The rest of the burst finds the refresh waiting: no timer to arm.
    for (int i = 1; i <= 20; ++i)
        EXPECT_FALSE(coalescer.Hint(T0 + i * 10ms)) << i;
    EXPECT_TRUE(FireAt(coalescer, T0 + 100ms).IsEmpty()) << "a timer that fires early runs nothing";
    EXPECT_TRUE(FireAt(coalescer, T0 + RefreshCoalescer::SettleDelay).everything);
    EXPECT_TRUE(FireAt(coalescer, T0 + 2s).IsEmpty()) << "one refresh for the burst";
    // The next change makes the next refresh.
    EXPECT_EQ(RefreshCoalescer::SettleDelay, coalescer.Hint(T0 + 5s));
    EXPECT_TRUE(FireAt(coalescer, T0 + 6s).everything);
}

// A resume before the network is back: the refresh waits for the network,
// and then runs at once.
TEST(RefreshCoalescer, NothingRunsWithoutANetworkAndWhatWaitedRunsWhenItIsBack)
{
    RefreshCoalescer coalescer;
    coalescer.SetNetworkAvailable(false);
    EXPECT_FALSE(coalescer.Hint(T0)) << "no timer while there is no network";
    EXPECT_TRUE(FireAt(coalescer, T0 + 1s).IsEmpty());
    EXPECT_FALSE(coalescer.PutOff("02:00:00:00:00:01", T0 + 1s));

    coalescer.SetNetworkAvailable(true);
    EXPECT_EQ(Duration(0), coalescer.Hint(T0 + 30s));
    const RefreshCoalescer::Batch batch = FireAt(coalescer, T0 + 30s);
    EXPECT_TRUE(batch.everything);
    EXPECT_EQ(1u, batch.devices.count("02:00:00:00:00:01"));
}

TEST(RefreshCoalescer, ADeviceIsListedAtMostOnceInTheIntervalAndWhatCameSoonerIsPutOff)
{
    const wxString mac = "02:00:00:00:00:01";
    const wxString other = "02:00:00:00:00:02";
    RefreshCoalescer coalescer;
    EXPECT_TRUE(coalescer.MayList(mac, T0));
    coalescer.Listed(mac, T0);
    EXPECT_TRUE(coalescer.MayList(other, T0)) << "the interval is each device's";
    const struct
    {
        Duration after;
        bool may;
    } cases[] = {{0ms, false}, {1s, false}, {1999ms, false}, {2s, true}, {10s, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.may, coalescer.MayList(mac, T0 + c.after)) << c.after.count();

    // Asked again 500 ms later: due when the interval is over.
    EXPECT_EQ(Duration(1500), coalescer.PutOff(mac, T0 + 500ms));
    std::optional<Duration> rearm;
    EXPECT_TRUE(FireAt(coalescer, T0 + 1s, &rearm).IsEmpty());
    EXPECT_EQ(Duration(1000), rearm) << "the timer is armed again for what still waits";
    const RefreshCoalescer::Batch batch = FireAt(coalescer, T0 + 2s);
    EXPECT_FALSE(batch.everything);
    EXPECT_EQ(std::set<wxString>{mac}, batch.devices);
}

// A device that flaps every second: its listings, whoever asks, come one
// per interval.
TEST(RefreshCoalescer, AFlappingDeviceIsListedOncePerInterval)
{
    const wxString mac = "02:00:00:00:00:01";
    RefreshCoalescer coalescer;
    int listings = 0;
    for (int second = 0; second < 10; ++second)
    {
        const Clock::time_point now = T0 + second * 1s;
        std::optional<Duration> ignored;
        for (const wxString& due : coalescer.Take(now, ignored).devices)
        {
            EXPECT_TRUE(coalescer.MayList(due, now));
            coalescer.Listed(due, now);
            ++listings;
        }
        if (coalescer.MayList(mac, now))
        {
            coalescer.Listed(mac, now);
            ++listings;
        }
        else
        {
            coalescer.PutOff(mac, now);
        }
    }
    EXPECT_EQ(5, listings);
}

// The timer is armed again only for an earlier time than it is armed for.
TEST(RefreshCoalescer, TheTimerIsArmedOnlyForAnEarlierTime)
{
    RefreshCoalescer coalescer;
    coalescer.Listed("02:00:00:00:00:01", T0);
    EXPECT_EQ(Duration(2000), coalescer.PutOff("02:00:00:00:00:01", T0));
    EXPECT_EQ(RefreshCoalescer::SettleDelay, coalescer.Hint(T0)) << "earlier than the put-off listing";
    coalescer.Listed("02:00:00:00:00:02", T0);
    EXPECT_FALSE(coalescer.PutOff("02:00:00:00:00:02", T0)) << "later than the timer already armed";
}
