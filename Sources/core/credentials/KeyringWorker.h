#pragma once

#include <wx/event.h>

#include <chrono>
#include <functional>
#include <memory>

class CredentialStore;

// Runs a credential store's calls, which may block for as long as a keyring
// unlock prompt waits for the user (indefinitely), one after the other on a
// thread of its own, and brings their results back to the user-interface
// thread through `replies` (an event, like every other thread's news). It
// also runs user-interface calls at given times, which bounds the waits.
//
// Both threads are started on first use and sleep until there is work: no
// periodic wake-up. Destroying the worker never waits for a call stuck in the
// keyring: the threads are left to end on their own, and nothing reaches
// `replies` any more.
class KeyringWorker
{
public:
    using Factory = std::function<std::unique_ptr<CredentialStore>()>;
    using UiCall = std::function<void()>;
    // Runs on the worker thread with the store (created there, at the first
    // job); returns what the user-interface thread is to do next, or nothing.
    using Job = std::function<UiCall(CredentialStore&)>;

    KeyringWorker(Factory makeStore, wxEvtHandler& replies);
    ~KeyringWorker();

    KeyringWorker(const KeyringWorker&) = delete;
    KeyringWorker& operator=(const KeyringWorker&) = delete;

    void Run(Job job);
    // `call` on the user-interface thread at `when`, or soon after.
    void At(std::chrono::steady_clock::time_point when, UiCall call);

private:
    struct Shared;
    static bool StartDetached(void (*body)(std::shared_ptr<Shared>), std::shared_ptr<Shared> shared);
    static void RunJobs(std::shared_ptr<Shared> shared);
    static void RunDeadlines(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_shared;
};
