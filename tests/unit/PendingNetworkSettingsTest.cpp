#include "core/model/PendingNetworkSettings.h"
#include "core/model/VelDevice.h"

#include <gtest/gtest.h>

namespace
{
void Report(VelDevice& device, bool dhcp)
{
    device.Network.dhcp = dhcp;
    device.Network.ip = "192.168.1.20";
    device.Network.mask = "255.255.255.0";
    device.Network.gateway = "192.168.1.1";
    device.Network.dns = "192.168.1.2";
    device.Network.wins = "0.0.0.0";
}
} // namespace

TEST(NetworkSettings, FieldsByTheIdsOfTheirControls)
{
    VelDevice device;
    Report(device, false);
    NetworkSettings fields = device.Network;
    const char* expected[] = {"192.168.1.20", "255.255.255.0", "192.168.1.1", "192.168.1.2", "0.0.0.0"};
    for (int id = 0; id < AddressFieldCount; ++id)
        EXPECT_EQ(expected[id], fields.Field(id)) << id;
    EXPECT_EQ("", fields.Field(5));
    EXPECT_EQ("", fields.Field(-1));
    fields.SetField(GatewayField, "10.0.0.1");
    fields.SetField(7, "ignored");
    EXPECT_EQ("10.0.0.1", fields.gateway);
    EXPECT_EQ("192.168.1.2", fields.dns);
}

TEST(NetworkSettings, WhatCountsAsAModification)
{
    const struct
    {
        const char* name;
        bool reportedDhcp, pendingDhcp;
        int changedField; // -1: none
        bool modified;
    } cases[] = {
        {"nothing changed, manual", false, false, -1, false},
        {"nothing changed, DHCP", true, true, -1, false},
        {"DHCP chosen on a manual device", false, true, -1, true},
        {"manual chosen on a DHCP device", true, false, -1, true},
        {"an address changed, manual", false, false, IpField, true},
        {"the WINS address changed, manual", false, false, WinsField, true},
        {"an address typed while both say DHCP", true, true, MaskField, false},
    };
    for (const auto& c : cases)
    {
        VelDevice device;
        Report(device, c.reportedDhcp);
        NetworkSettings pending = device.Network;
        pending.dhcp = c.pendingDhcp;
        if (c.changedField >= 0)
            pending.SetField(c.changedField, "10.9.8.7");
        EXPECT_EQ(c.modified, pending.Modifies(device.Network)) << c.name;
        PendingNetworkSettings settings(device);
        settings.SetValues(pending);
        EXPECT_EQ(c.modified, settings.IsModified(device)) << c.name;
    }
}

TEST(PendingNetworkSettings, ShownValuesFollowThePendingFlag)
{
    VelDevice device;
    Report(device, true);
    PendingNetworkSettings settings(device);
    EXPECT_FALSE(settings.HasPending());
    EXPECT_TRUE(settings.Values().dhcp);
    EXPECT_EQ("192.168.1.20", settings.Values().ip);

    NetworkSettings edited = settings.Values();
    edited.dhcp = false;
    edited.ip = "192.168.1.99";
    settings.SetValues(edited);
    EXPECT_TRUE(settings.Shown(device).dhcp) << "edits without the flag are not shown";
    settings.SetHasPending(true);
    EXPECT_FALSE(settings.Shown(device).dhcp);
    EXPECT_EQ("192.168.1.99", settings.Shown(device).ip);

    // The device reports new settings: the edits stay what they were.
    device.Network.ip = "192.168.1.21";
    EXPECT_EQ("192.168.1.99", settings.Shown(device).ip);

    settings.Discard(device);
    EXPECT_TRUE(settings.HasPending()) << "discarding leaves the flag alone";
    EXPECT_EQ("192.168.1.21", settings.Shown(device).ip);
    EXPECT_TRUE(settings.Shown(device).dhcp);
    EXPECT_FALSE(settings.IsModified(device));
}
