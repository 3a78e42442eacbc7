#include "support/FakeTools.h"

#include "core/base/ToolRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// A descriptor the program holds without close-on-exec (a socket, the
// settings file) must not reach a tool it runs.
TEST(ToolDescriptors, ToolsInheritNothingAboveStandardError)
{
    FakeTools tools;
    const int held = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(held, 3);
    const int numbered = ::dup2(held, 57);
    ASSERT_EQ(57, numbered);
    const std::string tool = tools.Add("probe", "[ -e /proc/$$/fd/57 ] && exit 3");
    EXPECT_EQ(0, ToolRunner::Run(ToolRunner::Prepare({tool})));
    ::close(numbered);
    ::close(held);
}
