/*
 * Checks that Diagnostics::Print limits each kind to MaxPerMinute lines a minute, with one "held
 * back" line after that, while another kind still prints.
 */
#include "core/base/Diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Diagnostics, AKindPrintsABoundedNumberOfLinesAMinute)
{
    testing::internal::CaptureStdout();
    for (int i = 0; i < 1000; ++i)
        Diagnostics::Print("test flood", "line " + std::to_string(i));
    Diagnostics::Print("test other kind", "another kind still prints");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Diagnostics::MaxPerMinute + 2, std::count(printed.begin(), printed.end(), '\n')) << printed;
    EXPECT_NE(std::string::npos, printed.find("line 0\n"));
    EXPECT_EQ(std::string::npos, printed.find("line " + std::to_string(Diagnostics::MaxPerMinute) + "\n"));
    EXPECT_NE(std::string::npos, printed.find("held back"));
    EXPECT_NE(std::string::npos, printed.find("another kind still prints\n"));
}
