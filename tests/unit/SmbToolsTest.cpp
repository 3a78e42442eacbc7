/*
 * These tests run the smbmount and smbumount scripts from the source tree through ToolRunner, with
 * recording programs named mount.cifs and umount placed first on PATH. Each test checks the exit
 * status and the recorded calls. The address and folder must arrive unchanged, the fixed suffix
 * from Ids must be appended to the options, and the password must never appear among the
 * arguments. Bad arguments must exit with status 2 and start no program. The mount folder's name
 * holds spaces, quotes and a dollar sign, so any quoting slip would show in the recorded
 * arguments.
 */
#include "support/FakeTools.h"
#include "support/ScopedPathPrefix.h"

#include "core/base/ToolRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace
{
// The installed pair, run from the source tree.
std::string Tool(const std::string& name)
{
    const std::string source = __FILE__;
    // The source root is everything before tests/unit/ in this file's compile-time path; if that
    // text were absent, rfind would give npos and the whole path would be kept.
    return source.substr(0, source.rfind("tests/unit/")) + "tools/smb/" + name;
}

// mount.cifs and umount are stand-ins first on PATH, which record how the
// tools ran them.
class SmbTools : public testing::Test
{
protected:
    void SetUp() override
    {
        m_tools.Add("mount.cifs");
        m_tools.Add("umount");
        // The mount point lies inside the tools folder, so it is removed along with it.
        m_folder = m_tools.Folder() + "/mount point 'q' $x";
        ::mkdir(m_folder.c_str(), 0755);
    }

    int Run(const std::vector<std::string>& arguments, const std::string* password = nullptr)
    {
        // Prepare builds the command, where a null password means none is handed over, and Run
        // returns the program's exit status.
        return ToolRunner::Run(ToolRunner::Prepare(arguments, password));
    }

    // What smbmount adds to every mount's options: the caller's ids, no
    // set-user-id programs or device files from the volume, and calls that
    // fail within seconds when the server is gone.
    static std::string Ids()
    {
        return ",uid=" + std::to_string(::getuid()) + ",gid=" + std::to_string(::getgid()) +
               ",nosuid,nodev,soft,echo_interval=5";
    }

    FakeTools m_tools;
    // Members are initialised in declaration order, so m_tools and its folder exist before the
    // PATH prefix is built from it.
    ScopedPathPrefix m_path{m_tools.Folder()};
    std::string m_folder;
};
} // namespace

TEST_F(SmbTools, GuestMountPassesNoPassword)
{
    const std::string password = "not for a guest";
    // The share name carries shell metacharacters that must reach mount.cifs verbatim.
    const std::string address = "//192.0.2.1/My \"Share\" `id` $(x)";
    ASSERT_EQ(0, Run({Tool("smbmount"), address, m_folder, "-o", "guest"}, &password));
    const auto calls = m_tools.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("mount.cifs", calls[0].program);
    const std::vector<std::string> expected = {address, m_folder, "-o", "guest" + Ids()};
    EXPECT_EQ(expected, calls[0].arguments);
    // A password was supplied, but a guest mount must not pass it on.
    EXPECT_FALSE(calls[0].hasPassword);
}

TEST_F(SmbTools, AccountMountHandsThePasswordOnThroughTheEnvironmentOnly)
{
    const std::string password = "p,w $HOME `id` \"'";
    ASSERT_EQ(0, Run({Tool("smbmount"), "//192.0.2.1/Docs", m_folder, "-o", "username=bob smith"}, &password));
    const auto calls = m_tools.Calls();
    ASSERT_EQ(1u, calls.size());
    const std::vector<std::string> expected = {"//192.0.2.1/Docs", m_folder, "-o", "username=bob smith" + Ids()};
    EXPECT_EQ(expected, calls[0].arguments);
    EXPECT_TRUE(calls[0].hasPassword);
    // Commas, dollar signs, backquotes and quotes in the password reach mount.cifs intact and stay
    // out of the options.
    EXPECT_EQ(password, calls[0].password);
}

TEST_F(SmbTools, AccountWithoutPasswordGetsAnEmptyOneRatherThanAPrompt)
{
    ASSERT_EQ(0, Run({Tool("smbmount"), "//192.0.2.1/Docs", m_folder, "-o", "username=bob"}));
    const auto calls = m_tools.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_TRUE(calls[0].hasPassword);
    // With no password given, an empty one is still set, so mount.cifs has one and need not ask
    // for it.
    EXPECT_EQ("", calls[0].password);
}

TEST_F(SmbTools, MountFailureIsPassedOn)
{
    m_tools.SetStatus("mount.cifs", 32);
    // The mount program's own exit status, 32 here, is returned unchanged.
    EXPECT_EQ(32, Run({Tool("smbmount"), "//192.0.2.1/Docs", m_folder, "-o", "guest"}));
}

TEST_F(SmbTools, BadArgumentsRunNothing)
{
    // The cases are: a missing option value, an extra argument, an unknown flag, an address
    // without a leading //, an empty share, a relative or missing folder, and an empty username.
    // They also include options that try to set uid and names carrying commas, .., backslashes or
    // control characters.
    const std::vector<std::vector<std::string>> cases = {
        {"//192.0.2.1/Docs", m_folder, "-o"},
        {"//192.0.2.1/Docs", m_folder, "-o", "guest", "extra"},
        {"//192.0.2.1/Docs", m_folder, "-x", "guest"},
        {"192.0.2.1/Docs", m_folder, "-o", "guest"},
        {"//192.0.2.1/", m_folder, "-o", "guest"},
        {"//192.0.2.1/Docs", "relative", "-o", "guest"},
        {"//192.0.2.1/Docs", m_folder + "/missing", "-o", "guest"},
        {"//192.0.2.1/Docs", m_folder, "-o", "username="},
        {"//192.0.2.1/Docs", m_folder, "-o", "username=bob,uid=0"},
        {"//192.0.2.1/Docs", m_folder, "-o", "guest,uid=0"},
        // Server and share names that would steer mount.cifs.
        {"//192.0.2.1/Docs,vers=1.0,noperm", m_folder, "-o", "guest"},
        {"//192.0.2.1,ip=192.0.2.9/Docs", m_folder, "-o", "guest"},
        {"//192.0.2.1/Docs/../other", m_folder, "-o", "guest"},
        {"//192.0.2.1/Do\\cs", m_folder, "-o", "guest"},
        {"//192.0.2.1\\x/Docs", m_folder, "-o", "guest"},
        {"//192.0.2.1/Do\ncs", m_folder, "-o", "guest"},
        {"//192.0.2.1/Do\x01cs", m_folder, "-o", "guest"},
        {"///Docs", m_folder, "-o", "guest"},
    };
    for (std::vector<std::string> arguments : cases)
    {
        arguments.insert(arguments.begin(), Tool("smbmount"));
        EXPECT_EQ(2, Run(arguments)) << arguments[1] << " " << arguments.back();
    }
    EXPECT_TRUE(m_tools.Calls().empty());
}

TEST_F(SmbTools, UnmountRunsUmountOnTheFolder)
{
    ASSERT_EQ(0, Run({Tool("smbumount"), m_folder}));
    m_tools.SetStatus("umount", 1);
    EXPECT_EQ(1, Run({Tool("smbumount"), m_folder}));
    EXPECT_EQ(2, Run({Tool("smbumount"), "relative"}));
    EXPECT_EQ(2, Run({Tool("smbumount")}));
    const auto calls = m_tools.Calls();
    // Only the two runs with a valid folder reached umount; the relative and empty runs exited
    // with 2 before calling anything.
    ASSERT_EQ(2u, calls.size());
    for (const auto& call : calls)
    {
        EXPECT_EQ("umount", call.program);
        EXPECT_EQ(std::vector<std::string>{m_folder}, call.arguments);
    }
}
