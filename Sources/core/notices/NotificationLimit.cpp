/*
 * Remembers when each key last passed Allow and refuses the same key again within Period. The map
 * is held to MaxKeys, first by dropping expired keys, then by dropping the least recently allowed
 * one.
 */
#include "core/notices/NotificationLimit.h"

#include <algorithm>

bool NotificationLimit::Allow(const std::string& key, Clock::time_point now)
{
    const auto last = m_lastSent.find(key);
    // With Period 60 s, a key allowed at t=0 is refused at t=59 s and allowed again at t=60 s.
    if (last != m_lastSent.end() && now - last->second < Period)
        return false;
    if (m_lastSent.size() >= MaxKeys)
        ForgetExpired(now);
    if (m_lastSent.size() >= MaxKeys)
        m_lastSent.erase(std::min_element(m_lastSent.begin(), m_lastSent.end(), [](const auto& one, const auto& other) {
            return one.second < other.second;
        }));
    m_lastSent[key] = now;
    return true;
}

void NotificationLimit::ForgetExpired(Clock::time_point now)
{
    for (auto entry = m_lastSent.begin(); entry != m_lastSent.end();)
        entry = now - entry->second >= Period ? m_lastSent.erase(entry) : std::next(entry);
}
