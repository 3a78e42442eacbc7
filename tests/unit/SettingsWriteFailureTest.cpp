// Settings files that cannot be written (tests/tools/with-unwritable-homes):
// one line on standard error per kind of failure, and the previous file
// stays as it was.
#include "core/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <cstdlib>
#include <string>

namespace
{
wxString FileText(const wxString& path)
{
    wxString text;
    wxFFile(path).ReadAll(&text);
    return text;
}
} // namespace

TEST(SettingsWriteFailure, OneLinePerKindOfFailureAndThePreviousFileStays)
{
    // Both homes come from the environment; without them the test is skipped, so ordinary runs
    // pass.
    const char* readOnly = std::getenv("VANTREL_READONLY_HOME");
    const char* full = std::getenv("VANTREL_FULL_HOME");
    if (!readOnly || !full)
        GTEST_SKIP() << "run by with-unwritable-homes";
    const char* previousHome = std::getenv("HOME");
    // HOME is copied, because the pointer getenv returns may not stay valid after setenv; the copy
    // is restored after the loop.
    const std::string savedHome = previousHome ? previousHome : "";
    for (const char* home : {readOnly, full})
    {
        ::setenv("HOME", home, 1);
        const wxString path = SettingsStore::DefaultPath();
        testing::internal::CaptureStderr();
        {
            SettingsStore settings;
            settings.Config().Write(SettingsEntry::ActivateBuble, true);
            // A 100000-character value makes the file too large to fit where free space has run
            // out.
            settings.Config().Write("/02:10:20:11:22:33/name", wxString('x', 100000));
            settings.Save();
        }
        {
            SettingsStore settings;
            settings.Config().Write(SettingsEntry::LoadAtOpenSession, 1);
        }
        const std::string diagnostic = testing::internal::GetCapturedStderr();
        // An explicit save, this store's destruction and the next store's save all fail, yet
        // exactly one line is expected.
        EXPECT_EQ(1, std::count(diagnostic.begin(), diagnostic.end(), '\n')) << home << ": " << diagnostic;
        EXPECT_NE(std::string::npos, diagnostic.find(path.utf8_string())) << diagnostic;
        // The file as prepared beforehand must be exactly unchanged after the failed saves.
        EXPECT_EQ("Vossel=1\n", FileText(path)) << home;
        EXPECT_EQ(1, SettingsStore().Config().ReadLong(SettingsEntry::Vossel, 0)) << home;
    }
    ::setenv("HOME", savedHome.c_str(), 1);
}
