#include "core/base/ToolRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Wrapper()
{
    const std::string source = __FILE__;
    return source.substr(0, source.rfind("tests/unit/")) + "tools/smb/vantrel-mount-wrapper";
}

constexpr int Refused = 2;
} // namespace

// The sudo wrapper an administrator may install instead of allowing
// mount.cifs itself: whatever a name or the caller tries, only //IPv4/share
// with a plain share name and account, from a caller sudo names, gets as far
// as looking at folders. (These are refused before any tool runs.)
TEST(MountWrapper, RefusesAnythingButAPlainIPv4AddressAndAccount)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"format", "/"},
        {"mount", "//192.0.2.1/Docs", "/tmp", "-o"},
        {"mount", "//192.0.2.1/Docs", "/tmp", "-x", "guest"},
        {"mount", "//evil.example/Docs", "/tmp", "-o", "guest"},
        {"mount", "//192.0.2.1\n1.2.3.4/Docs", "/tmp", "-o", "guest"},
        {"mount", "//192.0.2.256/Docs", "/tmp", "-o", "guest"},
        {"mount", "//192.0.2.1/Docs,vers=1.0", "/tmp", "-o", "guest"},
        {"mount", "//192.0.2.1/Docs/x", "/tmp", "-o", "guest"},
        {"mount", "//192.0.2.1/Do\\cs", "/tmp", "-o", "guest"},
        {"mount", "//192.0.2.1/Do\ncs", "/tmp", "-o", "guest"},
        {"mount", "192.0.2.1/Docs", "/tmp", "-o", "guest"},
        {"mount", "//192.0.2.1/Docs", "/tmp", "-o", "username=bob,uid=0"},
        {"mount", "//192.0.2.1/Docs", "/tmp", "-o", "guest,uid=0"},
        {"mount", "//192.0.2.1/Docs", "/tmp", "-o", "username="},
        // Without sudo's SUDO_UID there is no caller whose folder to check.
        {"mount", "//192.0.2.1/Docs", "/tmp", "-o", "guest"},
        {"umount", "/"},
    };
    for (std::vector<std::string> arguments : cases)
    {
        arguments.insert(arguments.begin(), Wrapper());
        ToolRunner::Command command = ToolRunner::Prepare(arguments);
        command.environment = {"PATH=/usr/bin:/bin"};
        EXPECT_EQ(Refused, ToolRunner::Run(command)) << (arguments.size() > 2 ? arguments[2] : arguments.back());
    }
}
