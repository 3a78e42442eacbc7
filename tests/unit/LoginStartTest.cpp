/*
 * Tests LoginStart against a temporary home. Enable copies an autostart entry into the home and,
 * when KDE's autostart folder exists, links the executable there; Disable removes both along with
 * the folders it emptied. The installation's prefix holds a space, a quote and $HOME to exercise
 * how such paths are carried through.
 */
#include "core/settings/LoginStart.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
bool Exists(const std::string& path)
{
    struct stat info;
    // lstat does not follow links, so the link counts as present even though bin/ is never created
    // and its target does not exist.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string Read(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string LinkTarget(const std::string& path)
{
    char target[4096];
    // readlink does not end the text with a null byte, so the returned length sizes the string; a
    // failure gives an empty string.
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

// An installation whose prefix holds a space and a quote: its program and
// its autostart entry.
struct Installation
{
    explicit Installation(const std::string& root) : prefix(root + "/my \"apps\" $HOME")
    {
        ::mkdir(prefix.c_str(), 0755);
        entry = prefix + "/vantrel-gnome-autostart.desktop";
        // The entry names the program with the prefix in quotes; Enable must copy it byte for
        // byte.
        std::ofstream(entry) << "[Desktop Entry]\nExec=\"" << prefix << "/bin/Vantrel\"\n";
        executable = prefix + "/bin/Vantrel";
    }
    std::string prefix;
    std::string entry;
    std::string executable;
};
} // namespace

TEST(LoginStart, OnThenOffLeavesNothingBehind)
{
    TempHome home;
    const std::string folder = home.Path().utf8_string();
    ::mkdir((folder + "/.kde").c_str(), 0755);
    ::mkdir((folder + "/.kde/Autostart").c_str(), 0755);
    const Installation installed(folder);

    // .kde/Autostart was made above, so Enable also creates the link.
    LoginStart::Enable(folder, installed.executable, installed.entry);
    EXPECT_EQ(installed.executable, LinkTarget(LoginStart::KdeLink(folder)));
    EXPECT_EQ(Read(installed.entry), Read(LoginStart::AutostartEntry(folder)));

    // Switching on again replaces the copy and keeps the link.
    std::ofstream(installed.entry) << "[Desktop Entry]\nName=new\n";
    LoginStart::Enable(folder, installed.executable, installed.entry);
    EXPECT_EQ("[Desktop Entry]\nName=new\n", Read(LoginStart::AutostartEntry(folder)));

    LoginStart::Disable(folder);
    EXPECT_FALSE(Exists(LoginStart::KdeLink(folder)));
    EXPECT_FALSE(Exists(LoginStart::AutostartEntry(folder)));
    EXPECT_FALSE(Exists(folder + "/.config/autostart")) << "the emptied folder stays";
    // Disable removes .config/autostart and .config once they hold nothing else, but stops at the
    // home folder and leaves the KDE folder.
    EXPECT_FALSE(Exists(folder + "/.config"));
    EXPECT_TRUE(Exists(folder)) << "never above the home folder";
    EXPECT_TRUE(Exists(folder + "/.kde/Autostart"));
}

TEST(LoginStart, OffKeepsFoldersThatHoldOtherEntries)
{
    TempHome home;
    const std::string folder = home.Path().utf8_string();
    const Installation installed(folder);
    LoginStart::Enable(folder, installed.executable, installed.entry);
    // Without .kde there is no link, yet the entry copy still goes to .config/autostart, where
    // another entry is then placed.
    EXPECT_FALSE(Exists(LoginStart::KdeLink(folder))) << "no KDE folder, no link";
    std::ofstream(folder + "/.config/autostart/other.desktop") << "[Desktop Entry]\n";

    LoginStart::Disable(folder);
    EXPECT_FALSE(Exists(LoginStart::AutostartEntry(folder)));
    // A folder that still holds another entry survives Disable.
    EXPECT_TRUE(Exists(folder + "/.config/autostart/other.desktop"));
}
