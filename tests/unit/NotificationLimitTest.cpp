#include "core/notices/NotificationLimit.h"

#include <gtest/gtest.h>

TEST(NotificationLimit, OnePerKeyWithinAMinute)
{
    using namespace std::chrono_literals;
    NotificationLimit limit;
    const auto start = NotificationLimit::Clock::now();
    EXPECT_TRUE(limit.Allow("02:10:20:00:5b:02 found", start));
    EXPECT_FALSE(limit.Allow("02:10:20:00:5b:02 found", start + 59s));
    EXPECT_TRUE(limit.Allow("02:10:20:00:5b:02 mounted", start + 1s));
    EXPECT_TRUE(limit.Allow("02:10:20:00:5b:03 found", start + 1s));
    EXPECT_TRUE(limit.Allow("02:10:20:00:5b:02 found", start + 60s));
    EXPECT_FALSE(limit.Allow("02:10:20:00:5b:02 found", start + 61s));
}

TEST(NotificationLimit, AFloodOfKeysStillCountsEachKey)
{
    using namespace std::chrono_literals;
    NotificationLimit limit;
    const auto start = NotificationLimit::Clock::now();
    for (size_t key = 0; key < 3 * NotificationLimit::MaxKeys; ++key)
        limit.Allow("flood " + std::to_string(key), start + 2s);
    // The flood pushes out older keys, but each one counts: no key is
    // allowed twice in a minute while it is remembered.
    EXPECT_FALSE(limit.Allow("flood " + std::to_string(3 * NotificationLimit::MaxKeys - 1), start + 3s));
}
