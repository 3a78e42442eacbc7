#include "core/base/WorkerThread.h"

#include <pthread.h>

#include <cstdio>
#include <memory>

namespace
{
void* RunJob(void* argument)
{
    std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(argument));
    (*job)();
    return nullptr;
}
} // namespace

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
    const bool started = ::pthread_create(&thread, haveAttributes ? &attributes : nullptr, RunJob, owned.get()) == 0;
    if (haveAttributes)
        ::pthread_attr_destroy(&attributes);
    if (!started)
        return false;
    owned.release();
    if (!detachedByAttributes)
        ::pthread_detach(thread);
    return true;
}
