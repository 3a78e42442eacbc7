/*
 * Checks NetworkSettings, the five address fields plus the DHCP flag, and PendingNetworkSettings,
 * which keeps a user's edits next to what a VelDevice reports. The tests cover access by field id,
 * when an edit counts as a modification, which fields are refused before sending, and how
 * announced values are checked. Both RefusedFields and CheckAnnounced can rewrite the fields they
 * accept into canonical dotted form.
 */
#include "core/model/PendingNetworkSettings.h"
#include "core/model/VelDevice.h"
#include "support/NetworkSettingsPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Sets one fixed reported configuration; every case compares its edits against these values.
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
    // Field ids run from 0 to AddressFieldCount - 1 in the order IP, mask, gateway, DNS, WINS.
    // Field returns an empty string for ids outside that range, and SetField ignores them.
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
        // A changedField of -1 keeps the reported addresses, so only the DHCP flag can differ from
        // the device.
        if (c.changedField >= 0)
            pending.SetField(c.changedField, "10.9.8.7");
        EXPECT_EQ(c.modified, pending.Modifies(device.Network)) << c.name;
        // PendingNetworkSettings must reach the same verdict as NetworkSettings::Modifies for
        // every case.
        PendingNetworkSettings settings(device);
        settings.SetValues(pending);
        EXPECT_EQ(c.modified, settings.IsModified(device)) << c.name;
    }
}

// Pending means different from what the device reports: an edit undone by
// hand, or values that went back to the reported ones, leave nothing
// pending.
TEST(PendingNetworkSettings, PendingMeansDifferentFromTheReportedValues)
{
    VelDevice device;
    Report(device, true);
    // Built from the device, so its values start as the reported ones: DHCP on and 192.168.1.20.
    PendingNetworkSettings settings(device);
    EXPECT_FALSE(settings.IsModified(device));
    EXPECT_TRUE(settings.Values().dhcp);
    EXPECT_EQ("192.168.1.20", settings.Values().ip);

    NetworkSettings edited = settings.Values();
    edited.dhcp = false;
    edited.ip = "192.168.1.99";
    settings.SetValues(edited);
    EXPECT_TRUE(settings.IsModified(device));
    EXPECT_FALSE(settings.Values().dhcp);
    EXPECT_EQ("192.168.1.99", settings.Values().ip);

    // The device reports new settings: the edits stay what they were.
    device.Network.ip = "192.168.1.21";
    EXPECT_EQ("192.168.1.99", settings.Values().ip);

    edited.dhcp = true;
    settings.SetValues(edited);
    EXPECT_FALSE(settings.IsModified(device)) << "addresses typed while DHCP stays chosen change nothing";

    settings.Discard(device);
    EXPECT_EQ("192.168.1.21", settings.Values().ip);
    EXPECT_TRUE(settings.Values().dhcp);
    EXPECT_FALSE(settings.IsModified(device));
}

// What Apply checks before anything goes out.
TEST(NetworkSettings, RefusedFieldsBeforeSending)
{
    const struct
    {
        const char* name;
        bool dhcp;
        std::vector<wxString> fields;
        std::vector<int> refused;
    } cases[] = {
        {"a complete manual setting", false, {"192.168.1.20", "255.255.255.0", "192.168.1.1", "192.168.1.2", ""}, {}},
        {"a partial address", false, {"192.168.1", "255.255.255.0", "", "", ""}, {IpField}},
        {"no IP address nor mask in Manual mode", false, {"", "", "", "", ""}, {IpField, MaskField}},
        {"a mask that is no mask", false, {"10.0.0.2", "255.0.255.0", "", "", ""}, {MaskField}},
        {"a host address that is none", false, {"0.0.0.0", "255.0.0.0", "", "", ""}, {IpField}},
        {"partial gateway, DNS and WINS", false, {"10.0.0.2", "255.0.0.0", "10.0.", "1.2.3", "9"},
         {GatewayField, DnsField, WinsField}},
        {"DHCP refuses nothing", true, {"", "", "10.0.", "", ""}, {}},
    };
    for (const auto& c : cases)
    {
        NetworkSettings settings;
        settings.dhcp = c.dhcp;
        for (int id = 0; id < AddressFieldCount; ++id)
            settings.SetField(id, c.fields[id]);
        EXPECT_EQ(c.refused, settings.RefusedFields()) << c.name;
    }
    NetworkSettings canonical;
    canonical.ip = "010.000.000.002";
    canonical.mask = "255.000.0.0";
    EXPECT_TRUE(canonical.RefusedFields().empty());
    EXPECT_EQ("10.0.0.2", canonical.ip);
    EXPECT_EQ("255.0.0.0", canonical.mask);
}

// Where announcements come in: the IP address must name the device, the
// other addresses are kept only when they are addresses.
TEST(NetworkSettings, CheckAnnounced)
{
    NetworkSettings settings;
    settings.ip = "10.0.0.2";
    settings.mask = "255.0.0.0";
    settings.gateway = "x";
    settings.dns = "10.0.0.1/8";
    settings.wins = "0.0.0.0";
    EXPECT_TRUE(settings.CheckAnnounced());
    EXPECT_EQ((NetworkSettings{false, "10.0.0.2", "255.0.0.0", "", "", "0.0.0.0"}), settings);
    settings.ip = "evil.example";
    EXPECT_FALSE(settings.CheckAnnounced());

    // Leading zeros are read in decimal and dropped, so that the address
    // shown is the one contacted.
    settings.ip = "010.000.000.002";
    settings.mask = "255.000.000.000";
    // Read as octal, "09" would be no number at all; read in decimal it is 9, so the result is
    // 10.0.0.9.
    settings.wins = "010.0.0.09";
    EXPECT_TRUE(settings.CheckAnnounced());
    EXPECT_EQ("10.0.0.2", settings.ip);
    EXPECT_EQ("255.0.0.0", settings.mask);
    EXPECT_EQ("10.0.0.9", settings.wins);
}
