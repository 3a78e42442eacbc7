#pragma once

#include <functional>

// A detached thread for one job: it owns the job's function (and whatever
// the function holds), runs it once and frees it. Nobody waits for it.
class WorkerThread
{
public:
    // False when the system refused the thread; the job is then not run.
    static bool Start(std::function<void()> job);
};
