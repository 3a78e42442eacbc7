// A quit request while a dialog of the configuration window runs modally.
// Each test ends the application's run, so each runs in a program of its
// own (see CMakeLists.txt).
#include "ConfigurationWorld.h"
#include "VelBoxConfigurationTestAccess.h"

#include "ui/configuration/VelBox.h"
#include "ui/configuration/VelBoxConfirm.h"
#include "ui/login/VelAuthentificationForShareListing.h"

namespace
{
// Runs the application's main loop, in which `start` opens the modal
// dialog and a quit request follows; true when the loop ended.
bool MainLoopEndsAfterQuitDuring(const std::function<void()>& start)
{
    wxTheApp->CallAfter([start] { start(); });
    // Queued now, handled by the modal loop once the dialog runs.
    wxTheApp->CallAfter([] { VelEvent::QuitRequest().Post(); });
    return MainLoopEnds(15);
}
} // namespace

TEST_F(ConfigurationTest, QuitDuringThePasswordDialogEndsItAndQuitsAgain)
{
    AnnounceNumbered(1, true);
    Choose(Controls(Window()).GetManualRadio());
    PostedEvents posted;
    EXPECT_TRUE(MainLoopEndsAfterQuitDuring([] { ClickButton(App().GetConfiguration(), VelBoxConfiguration::ApplyId); }));
    ASSERT_NE(nullptr, Window()->GetConfirm());
    EXPECT_EQ(QuitReturnCode, Window()->GetConfirm()->GetLastReturnCode());
    EXPECT_FALSE(Window()->GetConfirm()->IsModal());
    EXPECT_EQ(2u, posted.CountOf(QuitRequest)) << "the dialog handed the quit on";
}

TEST_F(ConfigurationTest, QuitDuringTheUnsavedChangesQuestionEndsItAndQuitsAgain)
{
    AnnounceNumbered(1, true);
    Choose(Controls(Window()).GetManualRadio());
    Window()->ShowAndRaise();
    PostedEvents posted;
    EXPECT_TRUE(MainLoopEndsAfterQuitDuring([] { App().GetConfiguration()->Close(); }));
    VelBox* question = Window()->GetUnsaved();
    EXPECT_FALSE(question->IsModal());
    EXPECT_EQ(QuitReturnCode, question->GetLastReturnCode());
    EXPECT_EQ(2u, posted.CountOf(QuitRequest)) << "the question handed the quit on";
    EXPECT_EQ(1, question->GetModifiedCount()) << "nothing else changed";
}

TEST_F(ConfigurationTest, QuitDuringTheLoginDialogEndsItAndQuitsAgain)
{
    AnnounceNumbered(1);
    PostedEvents posted;
    EXPECT_TRUE(MainLoopEndsAfterQuitDuring(
        [] { ClickButton(App().GetConfiguration(), VelBoxConfiguration::AuthenticationId); }));
    VelAuthentificationForShareListing* login = Window()->GetLogin();
    EXPECT_FALSE(login->IsModal());
    EXPECT_EQ(QuitReturnCode, login->GetLastResult());
    EXPECT_EQ(2u, posted.CountOf(QuitRequest)) << "the dialog handed the quit on";
    EXPECT_EQ(0u, posted.CountOf(CredentialsChanged)) << "nothing stored";
}

TEST(NoDeviceYet, TheWindowDoesNothingBeforeTheFirstAnnouncement)
{
    VelBoxConfiguration* window = App().GetConfiguration();
    ASSERT_TRUE(window->IsWaitingForFirstDevice());
    PostedEvents posted;
    window->ShowAndRaise();
    for (int id : {VelBoxConfiguration::ApplyId, VelBoxConfiguration::RevertId,
                   VelBoxConfiguration::AuthenticationId, VelBoxConfiguration::ReloadId})
        ClickButton(window, id);
    // Picking Manual would enable Apply; it stays as it is.
    Controls(window).GetApplyButton()->Disable();
    Controls(window).GetRevertButton()->Disable();
    wxCommandEvent picked(wxEVT_RADIOBUTTON, VelBoxConfiguration::ManualId);
    Controls(window).GetManualRadio()->SetValue(true);
    Controls(window).GetManualRadio()->GetEventHandler()->ProcessEvent(picked);
    EXPECT_FALSE(Controls(window).GetApplyButton()->IsEnabled());
    EXPECT_FALSE(Controls(window).GetRevertButton()->IsEnabled());
    Controls(window).GetNotebook()->SetSelection(VelBoxConfiguration::VolumesPage);
    Controls(window).GetNotebook()->SetSelection(VelBoxConfiguration::NetworkPage);
    Settle();
    EXPECT_EQ(0u, posted.CountOf(ShareListRefresh));
    EXPECT_EQ(0u, posted.CountOf(DeviceSelected));
    EXPECT_EQ(nullptr, window->GetConfirm()) << "no password dialog without a device";
    window->Close();
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->GetUnsaved()->IsShown()) << "closing only hides, without a question";
}
