#pragma once

#include <string>

#include <chrono>
#include <map>

// At most one desktop notification per device and kind within a period: a
// device that comes and goes, or a volume that fails again and again, does
// not flood the desktop.
class NotificationLimit
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds Period{60};
    // Keys remembered at most; the oldest go first (anyone on the network can
    // announce new devices).
    static constexpr size_t MaxKeys = 512;

    // Whether a notification for `key` (a device's MAC address and the kind)
    // may go out at `now`; if so, it counts from then.
    bool Allow(const std::string& key, Clock::time_point now);

private:
    void ForgetExpired(Clock::time_point now);

    std::map<std::string, Clock::time_point> m_lastSent;
};
