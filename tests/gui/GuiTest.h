#pragma once

#include "GuiScenario.h"

#include "app/VelApp.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/scrolwin.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <functional>
#include <vector>

#include <dlfcn.h>

// What the GUI tests share: the application under test, letting its main
// loop run for a while, pressing buttons, and screenshots written to the
// build tree.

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
        // Rounds that find nothing to do must not use the count up at once.
        if (!wxTheApp->ProcessIdle())
            wxMilliSleep(1);
    }
    return done();
}


// Runs the application's main loop until something ends it; false when it
// was still running after `seconds` (it is ended then).
inline bool MainLoopEnds(int seconds)
{
    bool stillRunning = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        stillRunning = true;
        wxTheApp->ExitMainLoop();
    });
    guard.StartOnce(seconds * 1000);
    wxTheApp->OnRun();
    guard.Stop();
    return !stillRunning;
}

// Lets the main loop handle what is pending (queued events, the events
// their handlers post in turn) for about `milliseconds`.
inline void Settle(int milliseconds = 200)
{
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    YieldUntil([&] { return wxGetLocalTimeMillis() >= end; }, 1 + milliseconds / 1000);
}

// The button with `id` among the descendants of `window` (ids repeat
// across control kinds); null when there is none.
inline wxButton* FindButton(wxWindow* window, int id)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        auto button = dynamic_cast<wxButton*>(child);
        if (button && button->GetId() == id)
            return button;
        if (wxButton* inside = FindButton(child, id))
            return inside;
    }
    return nullptr;
}

// A click on the button with `id` among the descendants of `window`, as
// the button itself reports it.
inline void ClickButton(wxWindow* window, int id)
{
    wxButton* button = FindButton(window, id);
    ASSERT_NE(nullptr, button) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Runs `inside` while `dialog` runs its modal loop, which `run` starts
// (and which `inside` is to end). A modal run that `inside` leaves open is
// ended after `seconds` with wxID_ABORT, so a failing test does not hang.
inline void WhileModal(wxDialog* dialog, const std::function<void()>& run, const std::function<void()>& inside,
                       int seconds = 20)
{
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the modal run was not ended";
        if (dialog->IsModal())
            dialog->EndModal(wxID_ABORT);
    });
    guard.StartOnce(seconds * 1000);
    wxTheApp->CallAfter([dialog, inside] {
        EXPECT_TRUE(dialog->IsModal());
        inside();
    });
    run();
    guard.Stop();
}

// The window manager the tests run under (tests/tools/with-window-manager
// names it); empty without one.
inline wxString WindowManager()
{
    wxString name;
    return wxGetEnv("VANTREL_WINDOW_MANAGER", &name) ? name : wxString();
}

// A picture's file name: the pictures taken under a window manager are kept
// beside those taken without one, and those of a screen scaled to 200 %
// (GDK_SCALE=2) beside those at 100 %.
inline wxString PictureFileName(const wxString& name)
{
    const wxString manager = WindowManager();
    wxString scale;
    const bool scaled = wxGetEnv("GDK_SCALE", &scale) && scale != "1";
    return (manager.empty() ? wxString() : manager + "-") + (scaled ? "scale" + scale + "-" : wxString()) + name +
           ".png";
}

// Every shown control of a top-level window lies inside its client area,
// which under a window manager does not hold the title bar. A list that
// scrolls counts as one control: its rows may lie beyond its view.
inline void ExpectControlsInsideClientArea(wxWindow* window)
{
    const wxRect client(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
    const std::function<void(wxWindow*)> check = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren())
        {
            if (child->IsTopLevel() || !child->IsShown())
                continue;
            const wxRect area = child->GetScreenRect();
            EXPECT_TRUE(client.Contains(area))
                << child->GetClassInfo()->GetClassName() << " \"" << child->GetLabel() << "\" at " << area.x - client.x
                << "," << area.y - client.y << " " << area.width << "x" << area.height << " is not inside the "
                << client.width << "x" << client.height << " client area of \"" << window->GetLabel() << "\"";
            if (!dynamic_cast<wxScrollHelperBase*>(child))
                check(child);
        }
    };
    check(window);
}

// No two shown controls of a window laid out at fixed places cover each
// other: a text that takes more lines in a larger font pushes on, or wraps
// within its room, rather than running under its neighbour.
inline void ExpectNoControlsOverlap(wxWindow* window)
{
    std::vector<wxWindow*> shown;
    for (wxWindow* child : window->GetChildren())
    {
        if (!child->IsTopLevel() && child->IsShown())
            shown.push_back(child);
    }
    for (size_t first = 0; first < shown.size(); ++first)
    {
        for (size_t second = first + 1; second < shown.size(); ++second)
        {
            const wxRect one = shown[first]->GetRect(), other = shown[second]->GetRect();
            EXPECT_FALSE(one.Intersects(other))
                << "\"" << shown[first]->GetLabel() << "\" at " << one.x << "," << one.y << " " << one.width << "x"
                << one.height << " covers \"" << shown[second]->GetLabel() << "\" at " << other.x << "," << other.y
                << " " << other.width << "x" << other.height << " in \"" << window->GetLabel() << "\"";
        }
    }
}

// Every shown button and check box of a window is as wide as its label
// asks: none is cut.
inline void ExpectLabelsWhole(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsShown() && (dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child)))
        {
            EXPECT_GE(child->GetSize().GetWidth(), child->GetBestSize().GetWidth())
                << "\"" << child->GetLabel() << "\" is cut in \"" << window->GetLabel() << "\"";
        }
    }
}

// Saves what the screen shows in `area` as <build>/screenshots/<scenario>-<name>.png.
// Under Xvfb, without a window manager, only the first window a run draws is
// sure to reach the screen: every picture is taken in a run of its own (the
// tests named *.Picture*, see CMakeLists.txt).
// Every pixel of the screen is kept: on a screen scaled to 200 % the picture
// is twice as wide and high as `area`, which is in logical pixels.
inline void SavePicture(const wxBitmap& shot, const wxString& name)
{
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    shot.SaveFile(folder + "/" + wxString::FromUTF8(GuiScenario::current.name.c_str()) + "-" + PictureFileName(name),
                  wxBITMAP_TYPE_PNG);
}

inline void SaveScreenshot(const wxRect& area, const wxString& name)
{
    wxBitmap shot;
    shot.CreateWithDIPSize(area.GetSize(), wxDisplay().GetScaleFactor());
    {
        wxScreenDC screen;
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
    }
    SavePicture(shot, name);
}

// Closes a popped-up menu: GTK's own call, looked up at run time (the tests
// do not build against GTK).
inline void PopDown(wxMenu& menu)
{
    using PopDownFunction = void (*)(void*);
    const auto popDown = reinterpret_cast<PopDownFunction>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
    ASSERT_NE(nullptr, popDown);
    popDown(menu.m_menu);
}
