/*
 * Keeps the queues in a Shared block owned jointly by the worker and both detached threads, so the
 * threads may outlive the worker. Run queues jobs for a job thread that runs them one at a time
 * outside the lock. At queues calls for a deadline thread that sleeps until the earliest. Each
 * thread starts on first need, and both post results through ToUi, which drops them once the
 * destructor cleared `replies`.
 */
#include "core/credentials/KeyringWorker.h"

#include "core/credentials/CredentialStore.h"
#include "core/base/WorkerThread.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

struct KeyringWorker::Shared
{
    explicit Shared(Factory factory, wxEvtHandler& handler) : makeStore(std::move(factory)), replies(&handler) {}

    // Queues `call` for the user-interface thread unless the worker was
    // given up. Called with `lock` held.
    void ToUi(UiCall call)
    {
        if (replies && call)
            replies->CallAfter(std::move(call));
    }

    std::mutex lock;
    std::condition_variable changed;
    Factory makeStore;              // used once, on the job thread
    wxEvtHandler* replies;          // null once the worker was given up
    std::deque<Job> jobs;
    std::multimap<std::chrono::steady_clock::time_point, UiCall> deadlines;
    // Set only once a thread really started, so a failed start leaves it false and the next Run or
    // At tries again.
    bool jobThread = false;
    bool deadlineThread = false;
};

KeyringWorker::KeyringWorker(Factory makeStore, wxEvtHandler& replies)
    : m_shared(std::make_shared<Shared>(std::move(makeStore), replies))
{
}

KeyringWorker::~KeyringWorker()
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    // Both threads test this under the lock: from here on nothing more is queued on the handler,
    // and a waiting thread returns when woken. A job already inside the keyring is not waited for.
    m_shared->replies = nullptr;
    m_shared->jobs.clear();
    m_shared->deadlines.clear();
    m_shared->changed.notify_all();
}

// A thread that cannot be started leaves the work queued: the next call
// tries again.
bool KeyringWorker::StartDetached(void (*body)(std::shared_ptr<Shared>), std::shared_ptr<Shared> shared)
{
    if (WorkerThread::Start([body, shared] { body(shared); }))
        return true;
    std::fputs("Could not start the keyring thread.\n", stderr);
    return false;
}

void KeyringWorker::Run(Job job)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->jobs.push_back(std::move(job));
    if (!m_shared->jobThread)
        m_shared->jobThread = StartDetached(&KeyringWorker::RunJobs, m_shared);
    m_shared->changed.notify_all();
}

void KeyringWorker::At(std::chrono::steady_clock::time_point when, UiCall call)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->deadlines.emplace(when, std::move(call));
    if (!m_shared->deadlineThread)
        m_shared->deadlineThread = StartDetached(&KeyringWorker::RunDeadlines, m_shared);
    m_shared->changed.notify_all();
}

void KeyringWorker::RunJobs(std::shared_ptr<Shared> shared)
{
    std::unique_ptr<CredentialStore> store;
    std::unique_lock<std::mutex> guard(shared->lock);
    for (;;)
    {
        shared->changed.wait(guard, [&] { return !shared->replies || !shared->jobs.empty(); });
        if (!shared->replies)
            return;
        Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        // Unlocked while the store works, because a keyring call may block as long as an unlock
        // prompt waits; Run and At stay free meanwhile.
        guard.unlock();
        if (!store)
            store = shared->makeStore();
        UiCall next = job(*store);
        guard.lock();
        shared->ToUi(std::move(next));
    }
}

void KeyringWorker::RunDeadlines(std::shared_ptr<Shared> shared)
{
    std::unique_lock<std::mutex> guard(shared->lock);
    while (shared->replies)
    {
        if (shared->deadlines.empty())
        {
            shared->changed.wait(guard);
            continue;
        }
        const auto when = shared->deadlines.begin()->first;
        // A notify, from a new deadline or the destructor, ends the wait early; the loop then
        // rechecks replies and the front.
        if (shared->changed.wait_until(guard, when) != std::cv_status::timeout)
            continue;
        // The earliest deadline may have changed while waiting.
        const auto due = shared->deadlines.begin();
        if (due == shared->deadlines.end() || due->first > std::chrono::steady_clock::now())
            continue;
        // One due call is posted per pass. A further due one is found on the next pass, where
        // wait_until on a past time returns timeout at once.
        UiCall call = std::move(due->second);
        shared->deadlines.erase(due);
        shared->ToUi(std::move(call));
    }
}
