// Starts the real application object once (the scenario given as first
// argument decides the settings file and the language), runs the tests
// against it, and then shuts it down the way the program does.
#include "GuiScenario.h"

#include "GuiPlaces.h"
#include "support/AppWithPlaces.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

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
            result = RUN_ALL_TESTS();
        if (!GuiScenario::current.exited)
            wxTheApp->OnExit();
        wxEntryCleanup();
    }
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    return result;
}
