// The GUI tests' own harness, run only by the test gui-failing-test-ends
// (tests/gui/failing-test-ends), which expects the first test to fail: a
// failing test that leaves a dialog running modally, and another shown, must
// not hold the tests after it.
#include "GuiTest.h"

#include <wx/dialog.h>

namespace
{
wxDialog* leftShown = nullptr;
} // namespace

TEST(GuiHarness, DISABLED_AFailingTestLeavesADialogRunningModally)
{
    leftShown = new wxDialog(nullptr, wxID_ANY, "left shown");
    leftShown->Show();
    wxDialog stuck(nullptr, wxID_ANY, "left running modally");
    // Nothing of the test ends it.
    stuck.ShowModal();
}

TEST(GuiHarness, DISABLED_TheNextTestRunsWithNoWindowLeftShown)
{
    ASSERT_NE(nullptr, leftShown);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(window->IsShown()) << window->GetLabel();
    leftShown->Destroy();
}
