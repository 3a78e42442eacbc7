/*
 * Bookkeeping for when refreshes and per-device listings fall due, on times the caller supplies.
 * Hint and PutOff record due times. DueAt turns a due time into a delay only when it is earlier
 * than the time the timer is already armed for. Take clears that armed time, hands out whatever is
 * due and, through Rearm, returns the delay to the earliest time still waiting.
 */
#include "core/engine/RefreshCoalescer.h"

#include <algorithm>

using Clock = RefreshCoalescer::Clock;
using Duration = RefreshCoalescer::Duration;

std::optional<Duration> RefreshCoalescer::Hint(Clock::time_point now)
{
    // Only the first hint of a burst sets the time: hints at 0 ms and 300 ms are both due at 500
    // ms, and the second returns nothing because the timer is already armed for 500.
    if (!m_everythingAt)
        m_everythingAt = now + SettleDelay;
    return DueAt(*m_everythingAt, now);
}

void RefreshCoalescer::Listed(const wxString& mac, Clock::time_point now)
{
    ForgetOldListings(now);
    m_lastListing[mac] = now;
    // The listing has just gone out, so any put-off for it is dropped.
    m_putOff.erase(mac);
}

bool RefreshCoalescer::MayList(const wxString& mac, Clock::time_point now) const
{
    const auto last = m_lastListing.find(mac);
    return last == m_lastListing.end() || now - last->second >= MinDeviceInterval;
}

std::optional<Duration> RefreshCoalescer::PutOff(const wxString& mac, Clock::time_point now)
{
    const auto last = m_lastListing.find(mac);
    // For example, last listed at 1000 ms and now 1500 ms: due at 3000 ms, a delay of 1500 ms.
    const Clock::time_point allowed = last == m_lastListing.end() ? now : last->second + MinDeviceInterval;
    m_putOff[mac] = std::max(allowed, now);
    return DueAt(m_putOff[mac], now);
}

RefreshCoalescer::Batch RefreshCoalescer::Take(Clock::time_point now, std::optional<Duration>& rearm)
{
    Batch batch;
    // The timer has just fired, so DueAt must not believe it is still armed.
    m_armedFor.reset();
    // Without network nothing is taken and every entry stays. Rearm's DueAt then returns nothing.
    if (m_networkAvailable)
    {
        if (m_everythingAt && *m_everythingAt <= now)
        {
            batch.everything = true;
            m_everythingAt.reset();
        }
        for (auto device = m_putOff.begin(); device != m_putOff.end();)
        {
            if (device->second > now)
            {
                ++device;
                continue;
            }
            batch.devices.insert(device->first);
            device = m_putOff.erase(device);
        }
    }
    rearm = Rearm(now);
    return batch;
}

// The timer is armed again only when the new time comes before the one it
// is armed for; without network it waits for SetNetworkAvailable.
std::optional<Duration> RefreshCoalescer::DueAt(Clock::time_point due, Clock::time_point now)
{
    if (!m_networkAvailable || (m_armedFor && *m_armedFor <= due))
        return std::nullopt;
    m_armedFor = due;
    // A time already past gives a delay of zero.
    return std::chrono::duration_cast<Duration>(std::max(due - now, Clock::duration::zero()));
}

std::optional<Duration> RefreshCoalescer::Rearm(Clock::time_point now)
{
    // The earliest of the everything time and all put-off times.
    std::optional<Clock::time_point> next = m_everythingAt;
    for (const auto& [mac, due] : m_putOff)
    {
        if (!next || due < *next)
            next = due;
    }
    return next ? DueAt(*next, now) : std::nullopt;
}

// Anyone can announce new MAC addresses: only the listings that still
// count are kept.
void RefreshCoalescer::ForgetOldListings(Clock::time_point now)
{
    for (auto listing = m_lastListing.begin(); listing != m_lastListing.end();)
    {
        if (now - listing->second >= MinDeviceInterval)
            listing = m_lastListing.erase(listing);
        else
            ++listing;
    }
}
