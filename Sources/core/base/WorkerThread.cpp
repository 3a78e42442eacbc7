#include "core/base/WorkerThread.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

namespace
{
// Never destroyed: a job that ends while the program exits still finds it.
struct Count
{
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

Count& Jobs()
{
    static Count* const count = new Count;
    return *count;
}

void Add(int change)
{
    Count& jobs = Jobs();
    std::lock_guard<std::mutex> lock(jobs.mutex);
    jobs.running += change;
    if (jobs.running == 0)
        jobs.ended.notify_all();
}

void* RunJob(void* argument)
{
    {
        std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(argument));
        (*job)();
    }
    // Counted out once the job and all it held are gone.
    Add(-1);
    return nullptr;
}
} // namespace

bool WorkerThread::WaitForAll(std::chrono::milliseconds limit)
{
    Count& jobs = Jobs();
    std::unique_lock<std::mutex> lock(jobs.mutex);
    return jobs.ended.wait_for(lock, limit, [&] { return jobs.running == 0; });
}

// Detached, so that a finished job's thread is freed without a join. The
// attributes are only the preferred way to detach it: when they cannot be
// prepared, that is reported and the thread is started all the same and
// detached afterwards.
bool WorkerThread::Start(std::function<void()> job)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(job));
    pthread_attr_t attributes;
    bool detachedByAttributes = false;
    const bool haveAttributes = ::pthread_attr_init(&attributes) == 0;
    if (!haveAttributes)
        std::fputs("pthread_attr_init error", stderr);
    else if (::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) != 0)
        std::fputs("pthread_attr_setdetachstate error", stderr);
    else
        detachedByAttributes = true;
    pthread_t thread;
    Add(1);
    const bool started = ::pthread_create(&thread, haveAttributes ? &attributes : nullptr, RunJob, owned.get()) == 0;
    if (haveAttributes)
        ::pthread_attr_destroy(&attributes);
    if (!started)
    {
        Add(-1);
        return false;
    }
    owned.release();
    if (!detachedByAttributes)
        ::pthread_detach(thread);
    return true;
}
