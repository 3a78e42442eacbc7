#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A call made in a helper process of the program's own, for work that may
// be held in the kernel for as long as a server stalls (a read through a
// FUSE or network mount whose request the daemon already took, which not
// even SIGKILL ends): such a call strands the helper, never a thread of the
// program, so that the program still ends when it quits.
//
// At most one call per key (a volume) runs at a time. A call whose helper
// is still stranded past its limit keeps its key: the next call on it has
// no answer at once, so stuck calls never pile up; the key is free again
// once the helper has gone. Calls are made from workers, never from the
// user-interface thread; the helper runs without a shell, with the
// environment it is given only, and what it writes is bounded and handed
// back as it is, for the caller to parse as untrusted.
class HelperProcess
{
public:
    // More than this on the helper's standard output is no answer.
    static constexpr size_t MaxReply = 1024;

    struct Call
    {
        std::string program;                  // absolute path
        std::vector<std::string> arguments;   // after the program's name
        std::vector<std::string> environment; // "NAME=value": the helper's whole environment
    };

    // The helper's whole standard output, when it exited with status 0 within
    // `limit` (the wait for the key's previous call included). Nothing when
    // the key's previous call is stranded or outlasted the limit, the helper
    // could not be started, outlasted the limit (it is then killed), wrote too
    // much, crashed or was killed, or when the program is stopping.
    static std::optional<std::string> Run(const std::string& key, const Call& call, std::chrono::milliseconds limit);

    // The program quits: every call running ends at once without an answer,
    // and so does every later one. Its helpers are left to end on their own.
    static void StopAll();
};
