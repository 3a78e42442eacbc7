#pragma once

#include <memory>

// Hears from the system what may have changed the network under the
// program, without polling: logind's PrepareForSleep signal on the system
// bus (a suspend ends when it says false), GIO's network monitor (routes
// and addresses changed; whether a network is there at all) and a link whose
// carrier came back (LinkStateWatch). It posts them
// as VelEvents: SystemResumed, and NetworkChanged with whether the system
// has a network. Its GLib sources live on the thread-default main context
// of the thread that builds it, which must run that context (the
// user-interface thread, whose toolkit loop runs GLib's default context).
// Nothing waits: the system bus is reached asynchronously, and a system
// without one (or without logind) only goes without resume notices.
class SystemChangeWatch
{
public:
    SystemChangeWatch();
    ~SystemChangeWatch();

    SystemChangeWatch(const SystemChangeWatch&) = delete;
    SystemChangeWatch& operator=(const SystemChangeWatch&) = delete;

    // Logind's well-known name: only its signals count (on a system bus
    // nobody else may own it).
    static constexpr const char* LogindName = "org.freedesktop.login1";

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};
