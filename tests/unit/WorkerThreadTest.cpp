// The exit's bounded wait for the jobs still running, and the claims they
// release when they end.
#include "core/base/InFlight.h"
#include "core/base/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(WorkerThreads, TheExitWaitsForRunningJobsButNoLongerThanItsBound)
{
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
    // The claim is taken before the job starts, so once the test drops its own handle, only the
    // job's captured copy holds the key.
    InFlight::Claim claim = InFlight::Take("mount /test/worker");
    ASSERT_TRUE(claim);
    ASSERT_TRUE(WorkerThread::Start([&release, &ended, claim]() mutable {
        // At most 1000 ticks of 5 ms, about 5 s, so the job still ends if release is never set.
        for (int tick = 0; tick < 1000 && !release; ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        claim.reset();
        ended = true;
    }));
    claim.reset();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WorkerThread::WaitForAll(std::chrono::seconds(1))) << "a job still runs";
    // The wait must last close to its full second while the job is held.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900)) << "the bound is kept";
    EXPECT_FALSE(InFlight::Take("mount /test/worker")) << "the job holds its claim";

    release = true;
    // After release the job stops within one 5 ms tick, so five seconds is ample, and true means
    // no job is left running.
    EXPECT_TRUE(WorkerThread::WaitForAll(std::chrono::seconds(5)));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(InFlight::Take("mount /test/worker")) << "released as the job ended";
}
