#include "core/discovery/AnnouncedInstances.h"

#include <gtest/gtest.h>

// An instance resolved again names the device of its latest announcement.
TEST(AnnouncedInstances, AnInstanceNamesTheDeviceOfItsLatestResolution)
{
    AnnouncedInstances announced;
    const ServiceInstance office{"Office", 2, 0, "local"};
    announced.Resolved(office, "02:00:00:00:00:01");
    announced.Resolved(office, "02:00:00:00:00:02");
    EXPECT_EQ("02:00:00:00:00:02", announced.Withdrawn(office));
    EXPECT_EQ("", announced.Withdrawn(office)) << "withdrawn already";
}

// Anyone can announce instances: beyond the bound, new ones are not
// remembered, and the ones remembered still name their devices.
TEST(AnnouncedInstances, NewInstancesBeyondTheBoundAreNotRemembered)
{
    AnnouncedInstances announced;
    for (size_t i = 0; i < AnnouncedInstances::MaxInstances; ++i)
        announced.Resolved({"Box " + std::to_string(i)}, wxString::Format("02:00:00:00:%02x:%02x", int(i / 256),
                                                                           int(i % 256)));
    const ServiceInstance late{"Late"};
    announced.Resolved(late, "02:ff:00:00:00:01");
    EXPECT_EQ("", announced.Withdrawn(late));
    EXPECT_EQ("02:00:00:00:00:05", announced.Withdrawn({"Box 5"}));
    announced.Resolved(late, "02:ff:00:00:00:01");
    EXPECT_EQ("02:ff:00:00:00:01", announced.Withdrawn(late)) << "room again once one was withdrawn";
}
