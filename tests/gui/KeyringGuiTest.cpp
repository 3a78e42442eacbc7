// Start-up with the keyring locked and its unlock prompt never answered
// (scenario keyring-locked): the application does not wait for it.
#include "GuiScenario.h"

#include "core/credentials/CredentialStore.h"
#include "core/settings/SettingsStore.h"
#include "app/VelApp.h"

#include <gtest/gtest.h>

TEST(KeyringLocked, StartUpDoesNotWaitAndTheOldFilePasswordServesTheSession)
{
    if (!GuiScenario::current.keyringLocked)
        GTEST_SKIP() << "scenario keyring-locked only";
    EXPECT_LT(GuiScenario::current.initSeconds, 3.0);
    EXPECT_NE(nullptr, wxGetApp().GetTaskbar());

    wxString password;
    ASSERT_NE(nullptr, wxGetApp().GetCredentials());
    EXPECT_TRUE(wxGetApp().GetCredentials()->Lookup("02:10:20:11:22:78", "dave", password));
    EXPECT_EQ("old-file-pw", password);
    // The keyring could not take it yet: the file keeps it.
    EXPECT_EQ("old-file-pw", SettingsStore().Config().Read("/02:10:20:11:22:78/Password", "<absent>"));
}
