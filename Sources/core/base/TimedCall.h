#pragma once

#include <chrono>
#include <functional>

// A call that may hang for as long as a server does (a stat through a
// stalled network mount, a tool waiting on a gone device), given a time
// limit: it runs on a thread of its own, and the caller waits for it no
// longer than the limit. A call still running then is abandoned: it ends
// when it can, and its thread is not counted among the jobs the exit waits
// for. Whatever the call writes must be owned by the call (a shared_ptr it
// holds), and read by the caller only when Run said it finished.
class TimedCall
{
public:
    // True when `call` finished within `limit`; false when it was still
    // running then, or when the system refused the thread (the call was
    // then not run).
    static bool Run(std::function<void()> call, std::chrono::milliseconds limit);
};
