/*
 * Runs a call on a detached thread and waits on a shared flag for at most the limit. The thread
 * gets a heap Job that owns the call and shares an Outcome with the waiter. Whichever of the two
 * finishes last frees the Outcome, so an abandoned thread still has its mutex to lock.
 */
#include "core/base/TimedCall.h"

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
// Shared by the waiter and the call's thread: whichever is last frees it.
struct Outcome
{
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
};

struct Job
{
    std::function<void()> call;
    std::shared_ptr<Outcome> outcome;
};

void* RunJob(void* argument)
{
    std::unique_ptr<Job> job(static_cast<Job*>(argument));
    job->call();
    // The call's captures are destroyed before finished is set. So when Run returns true, the
    // thread is no longer tearing down anything the call held.
    job->call = nullptr;
    Outcome& outcome = *job->outcome;
    std::lock_guard<std::mutex> lock(outcome.mutex);
    outcome.finished = true;
    outcome.ended.notify_all();
    return nullptr;
}
} // namespace

bool TimedCall::Run(std::function<void()> call, std::chrono::milliseconds limit)
{
    auto outcome = std::make_shared<Outcome>();
    auto job = std::make_unique<Job>(Job{std::move(call), outcome});
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return false;
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool started = ::pthread_create(&thread, &attributes, RunJob, job.get()) == 0;
    ::pthread_attr_destroy(&attributes);
    if (!started)
        return false;
    // The thread owns the job only once it has started; if creation fails, the unique_ptr still
    // frees the job here.
    job.release();
    std::unique_lock<std::mutex> lock(outcome->mutex);
    // The predicate guards against spurious wakeups, and its value is what Run returns: true only
    // if the call finished.
    return outcome->ended.wait_for(lock, limit, [&] { return outcome->finished; });
}
