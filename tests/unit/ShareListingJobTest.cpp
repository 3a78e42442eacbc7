#include "support/EventSink.h"

#include "core/model/DeviceModels.h"
#include "core/listing/ShareListingJob.h"

#include <gtest/gtest.h>

// Jobs that end before any traffic: no address, or an address that is not
// an IPv4 address (which could otherwise steer the request elsewhere).
TEST(ShareListingJobThread, EndsWithoutTrafficWhenTheAddressIsMissingOrNotIPv4)
{
    const struct
    {
        const char* ip;
        const char* user;
        int variant;
        int code;
    } cases[] = {
        {"", "bob", ListingChallengeLogin, 907},
        {"", "bob", ListingBasicLogin, 907},
        {"", "", ListingShareFolder, 907},
        // The challenge login fails at its first step, the others at their only one.
        {"device.example", "bob", ListingChallengeLogin, 904},
        {"256.1.1.1", "Guest", ListingChallengeLogin, 906},
        {"10.0.0.1@evil.example", "Guest", ListingShareFolder, 906},
        {"10.0.0.1/x", "bob", ListingBasicLogin, 906},
    };
    for (const auto& c : cases)
    {
        EventSink waiter;
        ShareListingJob::Start({"00:11:22:33:44:55", c.ip, c.user, "secret", c.variant, {}});
        ASSERT_TRUE(waiter.WaitFor(1)) << c.ip;
        const VelEvent& event = *waiter.events.front();
        EXPECT_EQ(ShareListReceived, event.Kind);
        EXPECT_EQ(c.code, event.GetId()) << c.ip;
        EXPECT_EQ("00:11:22:33:44:55", event.Text);
        EXPECT_TRUE(event.Detail.empty());
    }
}

TEST(ShareListingJobThread, VariantWithoutListingPostsNothing)
{
    EventSink waiter;
    ShareListingJob::Start({"00:00:00:00:00:03", "", "bob", "secret", ListingNone, {}});
    ShareListingJob::Start({"00:00:00:00:00:04", "", "bob", "secret", 17, {}});
    ShareListingJob::Start({"00:00:00:00:00:00", "", "bob", "secret", ListingChallengeLogin, {}});
    ASSERT_TRUE(waiter.WaitFor(1));
    // Any stray result of the first two would have been posted by now.
    EXPECT_FALSE(waiter.WaitFor(2, 0.5));
    ASSERT_EQ(1u, waiter.events.size());
    EXPECT_EQ("00:00:00:00:00:00", waiter.events.front()->Text);
}

TEST(ShareListingJobThread, ManyJobsAtOnceEachReportOnce)
{
    constexpr int Jobs = 16;
    EventSink waiter;
    for (int i = 0; i < Jobs; ++i)
        ShareListingJob::Start({wxString::Format("00:00:00:00:00:%02x", i), "", "bob", "secret", i % 3, {}});
    ASSERT_TRUE(waiter.WaitFor(Jobs));
    EXPECT_FALSE(waiter.WaitFor(Jobs + 1, 0.3));
    std::vector<int> seen(Jobs, 0);
    for (const auto& event : waiter.events)
    {
        unsigned long index = 0;
        ASSERT_TRUE(event->Text.AfterLast(':').ToULong(&index, 16));
        ASSERT_LT(index, static_cast<unsigned long>(Jobs));
        ++seen[index];
        EXPECT_EQ(907, event->GetId());
    }
    for (int count : seen)
        EXPECT_EQ(1, count);
}
