// Starts the real application object once (the scenario given as first
// argument decides the settings file and the language), runs the tests
// against it, and then shuts it down the way the program does.
#include "GuiScenario.h"

#include "GuiPlaces.h"
#include "support/AppWithPlaces.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
std::string MakeHome()
{
    char pattern[] = "/tmp/vantrel-gui-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    return home ? home : "";
}

void WriteSettings(const std::string& home, const std::string& text)
{
    if (text.empty())
        return;
    wxFFile file(wxString(home) + "/.Vantrel", "w");
    file.Write(wxString::FromUTF8(text.c_str()));
}
// One test's failure stays its own: a dialog left running modally (a test
// that failed before it could end it, or a window it did not expect) is
// ended after a while with the test failing, instead of holding every later
// test until the run's time limit; and the windows a failed test leaves
// shown are hidden before the next test starts.
class FailedTestsEndTheirWindows : public testing::EmptyTestEventListener
{
public:
    FailedTestsEndTheirWindows() : m_limitSeconds(ModalLimitSeconds())
    {
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndStuckModalRun(); });
    }

private:
    // Longer than any modal run a test keeps open on purpose.
    static int ModalLimitSeconds()
    {
        const char* limit = std::getenv("VANTREL_GUI_MODAL_SECONDS");
        return limit && std::atoi(limit) > 0 ? std::atoi(limit) : 40;
    }

    void OnTestStart(const testing::TestInfo&) override
    {
        m_modal = nullptr;
        m_watch.Start(250);
    }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        m_watch.Stop();
        if (!test.result()->Failed())
            return;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal())
                dialog->EndModal(wxID_ABORT);
            if (window->IsShown())
                window->Hide();
        }
        wxTheApp->Yield(true);
    }

    void EndStuckModalRun()
    {
        wxDialog* modal = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal())
                modal = dialog;
        }
        if (modal != m_modal)
        {
            m_modal = modal;
            m_since = std::chrono::steady_clock::now();
            return;
        }
        if (!modal || std::chrono::steady_clock::now() - m_since < std::chrono::seconds(m_limitSeconds))
            return;
        ADD_FAILURE() << "\"" << modal->GetTitle() << "\" was left running modally for " << m_limitSeconds
                      << " s: ended";
        modal->EndModal(wxID_ABORT);
        m_modal = nullptr;
    }

    const int m_limitSeconds;
    wxTimer m_watch;
    wxDialog* m_modal = nullptr;
    std::chrono::steady_clock::time_point m_since;
};
} // namespace

GuiScenario GuiScenario::current;

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    GuiScenario::current = GuiScenario::Named(argc > 1 ? argv[1] : "absent");

    const std::string home = MakeHome();
    ::setenv("HOME", home.c_str(), 1);
    WriteSettings(home, GuiScenario::current.settings);
    AppPlaces() = GuiPlaces::InHome(home);
    AppServices() = GuiPlaces::Services();
    if (GuiScenario::current.mountLimit.count() > 0)
        AppPlaces().mountLimit = GuiScenario::current.mountLimit;
    std::ofstream(AppPlaces().mountTable).flush();
    if (GuiScenario::current.french)
    {
        ::setenv("LANG", "fr_FR.UTF-8", 1);
        ::setenv("LANGUAGE", "fr", 1);
    }

    int result = 1;
    if (wxEntryStart(argc, argv))
    {
        const auto begin = std::chrono::steady_clock::now();
        const bool initialised = wxTheApp->CallOnInit();
        GuiScenario::current.initSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (initialised)
        {
            // Its timer goes before the toolkit does.
            FailedTestsEndTheirWindows endings;
            testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
            listeners.Append(&endings);
            result = RUN_ALL_TESTS();
            listeners.Release(&endings);
        }
        if (!GuiScenario::current.exited)
            wxTheApp->OnExit();
        wxEntryCleanup();
    }
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    return result;
}
