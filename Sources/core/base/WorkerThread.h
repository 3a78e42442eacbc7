#pragma once

#include <chrono>
#include <functional>

// A detached thread for one job: it owns the job's function (and whatever
// the function holds), runs it once and frees it. Nobody joins it; the
// jobs are counted, so that the exit can give those still running a
// bounded time to end.
class WorkerThread
{
public:
    // False when the system refused the thread; the job is then not run.
    static bool Start(std::function<void()> job);
    // Waits until no job runs, for at most `limit`; true when none does.
    static bool WaitForAll(std::chrono::milliseconds limit);
};
