/*
 * Checks the device and share lists: the defaults of a new record, lookups that find a device by
 * any spelling of its MAC, removal and destruction, and exact lookup of shares by name. Records
 * and shares are created with new and handed to the lists, which delete them; the tests rely on
 * the sanitizers' leak checker to prove it.
 */
#include "core/model/VelListDevice.h"

#include <gtest/gtest.h>

namespace
{
// Heap-allocated because the list takes ownership on Append.
VelDevice* NewDevice(const wxString& name, const wxString& mac, const wxString& ip = "10.0.0.1")
{
    auto device = new VelDevice;
    device->DeviceName = name;
    device->MacAddress = mac;
    device->Network.ip = ip;
    return device;
}

VelShare* NewShare(const wxString& name)
{
    auto share = new VelShare;
    share->ShareName = name;
    return share;
}
} // namespace

TEST(DeviceList, NewRecordsStartEmpty)
{
    VelDevice device;
    ASSERT_NE(nullptr, device.Shares);
    EXPECT_EQ(0u, device.Shares->GetCount());
    EXPECT_FALSE(device.Remember);
    EXPECT_FALSE(device.AuthenAsGuest);
    EXPECT_EQ(0, device.ModelCode);
    EXPECT_EQ(0, device.ShareListStatus);
    VelShare share;
    EXPECT_FALSE(share.AutoMount);
    EXPECT_EQ(ShareNotMounted, share.MountState);
}

TEST(DeviceList, LookupsFindEachDeviceByItsMacEvenUnderOneName)
{
    VelListDevice devices;
    devices.Append(NewDevice("Office", "00:00:00:00:00:01", "10.0.0.1"));
    devices.Append(NewDevice("Office", "00:00:00:00:00:02", "10.0.0.2"));
    devices.Append(NewDevice("Cellar", "00:00:00:0A:0B:03", "10.0.0.3"));

    // Any spelling of a MAC address names its device, and only its device.
    EXPECT_TRUE(devices.HasMac("00:00:00:0A:0B:03"));
    // Dashes for colons and lowercase hex name the same device.
    EXPECT_TRUE(devices.HasMac("00-00-00-0a-0b-03"));
    EXPECT_TRUE(devices.HasMac("00:00:00:0a:0B:03"));
    EXPECT_FALSE(devices.HasMac("00:00:00:0A:0B:04"));
    // A device's name is not accepted in place of its MAC.
    EXPECT_FALSE(devices.HasMac("Cellar"));
    EXPECT_EQ("10.0.0.2", devices.IpForMac("00:00:00:00:00:02"));
    EXPECT_EQ("Cellar", devices.NameForMac("00:00:00:0A:0B:03"));
    EXPECT_EQ("", devices.IpForMac("ff:ff:ff:ff:ff:ff"));
    EXPECT_EQ("", devices.NameForMac("ff:ff:ff:ff:ff:ff"));
    // An empty list finds nothing and returns null.
    EXPECT_EQ(nullptr, VelListDevice().FindByMac("00:00:00:00:00:01"));
}

TEST(DeviceList, RemoveByMacDeletesOnlyThatRecord)
{
    VelListDevice devices;
    devices.Append(NewDevice("A", "00:00:00:00:00:01"));
    VelDevice* b = NewDevice("B", "00:00:00:00:00:02");
    b->Shares->Append(NewShare("music"));
    devices.Append(b);

    // An unknown MAC removes nothing.
    devices.RemoveByMac("ff:ff:ff:ff:ff:ff");
    EXPECT_EQ(2u, devices.GetCount());

    // Under the sanitizers a record or share not deleted here is reported as
    // a leak and fails the run.
    devices.RemoveByMac("00:00:00:00:00:02");
    ASSERT_EQ(1u, devices.GetCount());
    EXPECT_EQ("A", devices.GetFirst()->GetData()->DeviceName);
}

TEST(DeviceList, DestroyingTheListDeletesRecordsAndShares)
{
    auto devices = std::make_unique<VelListDevice>();
    for (int i = 0; i < 3; ++i)
    {
        VelDevice* device = NewDevice(wxString::Format("D%d", i), wxString::Format("00:00:00:00:00:0%d", i));
        device->Shares->Append(NewShare("one"));
        device->Shares->Append(NewShare("two"));
        devices->Append(device);
    }
    devices.reset(); // the leak checker fails the run if anything survives
    SUCCEED();
}

TEST(DeviceList, ShareLookupIsExact)
{
    VelListShare shares;
    shares.Append(NewShare("Music"));
    shares.Append(NewShare("Music"));
    // With duplicate names, the first one appended is returned; unlike MAC lookups, letter case
    // must match.
    EXPECT_EQ(shares.GetFirst()->GetData(), shares.FindByName("Music"));
    EXPECT_EQ(nullptr, shares.FindByName("music"));
    shares.Clear();
    EXPECT_EQ(0u, shares.GetCount());
}
