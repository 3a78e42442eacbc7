/*
 * Test entry point: parses gtest flags, installs the assert reporter, initialises wxWidgets.
 */
#include "core/base/AssertReporter.h"

#include <gtest/gtest.h>

#include <wx/init.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    AssertReporter::Install();
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 2;
    return RUN_ALL_TESTS();
}
