/*
 * Runs each job on a detached POSIX thread that owns the job's heap copy.
 */
#include "WorkerThread.h"

#include <pthread.h>

#include <memory>

namespace
{
void* RunJob(void* argument)
{
    // Takes ownership of the copy Start handed over, so it is deleted once the job returns.
    std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(argument));
    (*job)();
    return nullptr;
}
} // namespace

bool WorkerThread::Start(std::function<void()> job)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(job));
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return false;
    // Detached, so that a finished job's thread is freed without a join.
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool started = ::pthread_create(&thread, &attributes, RunJob, owned.get()) == 0;
    ::pthread_attr_destroy(&attributes);
    // Only a started thread keeps the copy; otherwise owned deletes it and false is returned.
    if (started)
        owned.release();
    return started;
}
