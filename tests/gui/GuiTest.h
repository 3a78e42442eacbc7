#pragma once

#include "GuiScenario.h"

#include "core/ui/VelApp.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

// What the GUI tests share: the application under test, a main loop that
// runs until a condition holds, and screenshots written to the build tree.

inline VelApp& App()
{
    return wxGetApp();
}

// Static texts come back with the line breaks their wrapping put in.
inline wxString Unwrapped(wxString text)
{
    text.Replace("\n", " ");
    return text;
}

// Lets the main loop run until `done` says so; false after `seconds`.
template <typename Done> bool YieldUntil(Done done, int seconds = 10)
{
    bool timedOut = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { timedOut = true; });
    guard.StartOnce(seconds * 1000);
    for (int round = 0; round < 1000000 && !done() && !timedOut; ++round)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
    return done();
}

// Lets the main loop run for `milliseconds`.
inline void Settle(int milliseconds)
{
    bool over = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { over = true; });
    timer.StartOnce(milliseconds);
    YieldUntil([&] { return over; });
}

// Saves what the screen shows in `area` as <build>/screenshots/<scenario>-<name>.png.
// Under Xvfb, without a window manager, only the first window a run draws is
// sure to reach the screen: every picture is taken in a run of its own (the
// tests named *.Picture*, see CMakeLists.txt).
inline void SaveScreenshot(const wxRect& area, const wxString& name)
{
    wxBitmap shot(area.GetWidth(), area.GetHeight());
    {
        wxScreenDC screen;
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
    }
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    shot.SaveFile(folder + "/" + wxString::FromUTF8(GuiScenario::current.name.c_str()) + "-" + name + ".png",
                  wxBITMAP_TYPE_PNG);
}

// A shown window as it is on the screen, once it has been drawn.
inline void SaveScreenshot(wxWindow* window, const wxString& name)
{
    window->Update();
    Settle(300);
    SaveScreenshot(window->GetScreenRect(), name);
}
