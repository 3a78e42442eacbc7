/*
 * Tests the mapping from states to picture file names and the install-path helpers that find data
 * folders from the executable's path. VolumeState maps a picture kind, MountState also reports
 * through its second argument whether a state shows a picture at all, and DeviceModel builds a
 * model's picture name while changing its argument. The path tests pin how the prefix is found for
 * an executable under bin/ and under libexec/vantrel/.
 */
#include "core/model/IconNames.h"
#include "core/base/InstallPaths.h"

#include <gtest/gtest.h>

TEST(IconNames, StatePictures)
{
    EXPECT_EQ("hdd_mount_32x32.png", IconNames::VolumeState(IconNames::MountedPicture));
    EXPECT_EQ("network_32x32.png", IconNames::VolumeState(IconNames::NetworkPicture));
    EXPECT_EQ("hdd_unmount_32x32.png", IconNames::VolumeState(IconNames::NotMountedPicture));
    // A value past the named pictures gets the not-mounted picture.
    EXPECT_EQ("hdd_unmount_32x32.png", IconNames::VolumeState(static_cast<IconNames::VolumePicture>(3)));

    const struct
    {
        ShareMountState state;
        const char* file;
        bool shown;
    } mountCases[] = {{ShareMounted, "green_16x16.png", true},
                      {ShareMountFailed, "error_16x16.png", true},
                      {ShareUnavailable, "grey_16x16.png", true},
                      {ShareNotMounted, "", false},
                      {ShareMounting, "", false}};
    for (const auto& c : mountCases)
    {
        // Starts as the opposite of the expected flag, so the test proves MountState writes it
        // both for states that show a picture and for those that show none.
        bool shown = !c.shown;
        EXPECT_EQ(wxString(c.file), IconNames::MountState(c.state, shown)) << c.state;
        EXPECT_EQ(c.shown, shown) << c.state;
    }
}

TEST(IconNames, DevicePictureTurnsSpacesIntoUnderscoresInPlace)
{
    wxString model = "Torvik Duo";
    EXPECT_EQ("Torvik_Duo_48x48.png", IconNames::DeviceModel(model));
    // DeviceModel takes its argument by reference and leaves underscores in place of its spaces.
    EXPECT_EQ("Torvik_Duo", model);
}

TEST(InstallPaths, DataFoldersFollowTheExecutable)
{
    // The prefix is the folder above the one holding the executable; spaces in it are kept as they
    // are.
    EXPECT_EQ("/usr", InstallPaths::PrefixFor("/usr/bin/Vantrel"));
    EXPECT_EQ("/usr/share/icons/vantrel/icons/", InstallPaths::IconsFolderFor("/usr/bin/Vantrel"));
    EXPECT_EQ("/usr/share/icons/vantrel/internat/", InstallPaths::CatalogFolderFor("/usr/bin/Vantrel"));
    EXPECT_EQ("/opt/my apps/share/icons/vantrel/icons/", InstallPaths::IconsFolderFor("/opt/my apps/bin/Vantrel"));
    EXPECT_EQ("/usr/share/icons/vantrel/status/", InstallPaths::StatusIconsFolderFor("/usr/bin/Vantrel"));
    // The program itself, which the launcher in bin/ runs.
    EXPECT_EQ("/usr", InstallPaths::PrefixFor("/usr/libexec/vantrel/Vantrel"));
    EXPECT_EQ("/opt/my apps/share/icons/vantrel/icons/",
              InstallPaths::IconsFolderFor("/opt/my apps/libexec/vantrel/Vantrel"));
    // Only that very folder: another libexec folder is an ordinary one.
    EXPECT_EQ("/opt/libexec", InstallPaths::PrefixFor("/opt/libexec/other/Vantrel"));
}
