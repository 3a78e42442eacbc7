#include "core/base/HomeFolder.h"
#include "core/volumes/VolumePlace.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

// A HOME reached through a symbolic link: the mount table names the real
// folder, so the mount folders must be built from it.
TEST(HomeFolder, HomeThroughALinkBecomesItsRealPath)
{
    TempHome home;
    const std::string real = home.Path().utf8_string();
    const std::string link = real + "-link";
    ASSERT_EQ(0, ::symlink(real.c_str(), link.c_str()));
    ::setenv("HOME", (link + "/").c_str(), 1);
    HomeFolder::MakeCanonical();
    EXPECT_EQ(real, std::getenv("HOME"));
    EXPECT_EQ(wxString(real) + "/kelvo_mount/Box/Docs", VolumePlace::MountFolder("Box", "Docs"));
    ::unlink(link.c_str());
}

TEST(HomeFolder, UnresolvableHomeIsLeftAsItIs)
{
    TempHome home;
    ::setenv("HOME", "/nonexistent/vantrel-home", 1);
    HomeFolder::MakeCanonical();
    EXPECT_STREQ("/nonexistent/vantrel-home", std::getenv("HOME"));
}
