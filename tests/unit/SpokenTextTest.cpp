/*
 * These tests compare whole spoken sentences built by SpokenText for a device row, a volume row
 * and the automount check box.
 */
#include "core/model/SpokenText.h"
#include "core/model/VelDevice.h"
#include "core/model/VelShare.h"

#include <gtest/gtest.h>

TEST(SpokenText, DeviceRowSaysNameModelAndAddress)
{
    VelDevice device;
    device.DeviceName = "Office";
    device.Model = "SK mini";
    device.Network.ip = "192.168.1.20";
    // The name, model and IPv4 address are joined by a comma and a space, in that order.
    EXPECT_EQ("Office, SK mini, 192.168.1.20", SpokenText::DeviceRow(device));
}

TEST(SpokenText, VolumeRowSaysWhatThePictureShows)
{
    const struct
    {
        const char* protocol;
        ShareMountState state;
        bool autoMount;
        const char* spoken;
    } cases[] = {
        {"samba", ShareNotMounted, false, "Docs, not mounted, protocol samba, not mounted automatically"},
        {"samba", ShareMounting, true, "Docs, mounting, protocol samba, mounts automatically"},
        {"samba", ShareMounted, true, "Docs, mounted, protocol samba, mounts automatically"},
        {"samba", ShareMountFailed, false, "Docs, mount failed, protocol samba, not mounted automatically"},
        {"samba", ShareUnavailable, true, "Docs, unavailable, protocol samba, mounts automatically"},
        // The other protocols are never mounted, whatever the record says.
        {"http", ShareMounted, false, "Docs, opened over the network, protocol http, not mounted automatically"},
        {"ftp", ShareNotMounted, false, "Docs, opened over the network, protocol ftp, not mounted automatically"},
        {"afp", ShareMounted, false, "Docs, not mounted, protocol afp, not mounted automatically"},
    };
    for (const auto& c : cases)
    {
        VelShare share;
        share.ShareName = "Docs";
        share.Protocol = c.protocol;
        share.MountState = c.state;
        // The automount flag is passed in separately rather than taken from the record's AutoMount
        // field.
        EXPECT_EQ(c.spoken, SpokenText::VolumeRow(share, c.autoMount)) << c.protocol << " " << c.state;
    }
}

TEST(SpokenText, AutoMountBoxNamesItsVolume)
{
    EXPECT_EQ("Mount Docs automatically", SpokenText::AutoMountBox("Docs"));
}
