#pragma once

#include "core/discovery/AnnouncedInstances.h"
#include "core/discovery/GenericAvahi.h"

#include <pthread.h>

// The application's DNS-SD browser: runs GenericAvahi on a thread of its own
// for the whole run and posts what it sees as application events (VelEvent
// kinds DeviceRemoved, DeviceResolved and DeviceResolveFailed), with the
// names decoded from UTF-8 and the TXT record read and checked into a
// record (an announcement that names no device properly is dropped here).
// A withdrawal names the device that very instance announced, by its MAC
// address: two devices may be announced under one name.
class VelAvahi : public GenericAvahi
{
public:
    VelAvahi() = default;
    ~VelAvahi() override; // stop()

    // Starts the browsing thread; false when it could not be created (the
    // caller tells the user; the program goes on without DNS-SD).
    bool start();

    // quit(), then waits for the browsing thread to end. Safe to call more
    // than once and without start().
    void stop();

protected:
    void service_removed(const ServiceInstance& instance) override;
    void service_resolved(const ServiceInstance& instance, const std::vector<std::string>& txt) override;
    void resolve_failed(const ServiceInstance& instance) override;

private:
    static void* ThreadBody(void* self);

    pthread_t m_thread{};
    bool m_started = false; // touched by the thread that calls start/stop only
    AnnouncedInstances m_announced; // the browsing thread's
};
