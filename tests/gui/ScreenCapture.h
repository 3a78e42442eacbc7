#pragma once

// What the screen shows, read from the screen itself (the toolkit's screen
// context keeps an old copy): from the X server, or from GNOME Shell or
// sway on Wayland (DesktopSession.h). For the test programs linked with X11;
// included after every other header, since Xlib defines macros (Status,
// None) that those use as names.
#include "DesktopSession.h"
#include "GuiTest.h"

#include <wx/image.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The window that has the keyboard; on Wayland a program knows where its
// windows' contents are only within them.
inline wxTopLevelWindow* ActiveWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto topLevel = dynamic_cast<wxTopLevelWindow*>(window);
        if (topLevel && topLevel->IsActive())
            return topLevel;
    }
    return nullptr;
}

// The screen's pixels in `area`, given where the program places it; under
// GNOME Shell or sway on Wayland the area lies in the window that has the
// keyboard.
inline wxImage CaptureScreen(const wxRect& area)
{
    if (UnderDrivenWaylandSession())
    {
        wxTopLevelWindow* window = ActiveWindow();
        if (!window)
            return wxImage();
        const wxRect client = FocusedClientArea(window->GetClientSize());
        return CompositorScreenshot(wxRect(
            area.GetPosition() + client.GetPosition() - window->ClientToScreen(wxPoint(0, 0)), area.GetSize()));
    }
    if (!OnX11Display())
        return wxImage();
    Display* display = wxGetX11Display();
    XSync(display, False);
    wxImage picture(area.GetSize());
    XImage* shot = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height,
                             AllPlanes, ZPixmap);
    if (!shot)
        return picture;
    for (int y = 0; y < area.height; ++y)
    {
        for (int x = 0; x < area.width; ++x)
        {
            const unsigned long pixel = XGetPixel(shot, x, y);
            picture.SetRGB(x, y, pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff);
        }
    }
    XDestroyImage(shot);
    return picture;
}

// The window as the screen shows it, once it has painted itself: every
// pixel of the screen, so twice as wide and high as the window's logical
// size on a screen scaled to 200 %. Under GNOME Shell or sway on Wayland,
// the window's whole frame, with the title bar GTK or sway draws.
inline wxImage Capture(wxWindow* window)
{
    window->Raise();
    window->Refresh();
    window->Update();
    Settle(300);
    if (UnderDrivenWaylandSession())
        return FocusedWindowPicture();
    const wxRect area = window->GetScreenRect();
    const double scale = window->GetContentScaleFactor();
    return CaptureScreen(wxRect(wxRound(area.x * scale), wxRound(area.y * scale), wxRound(area.width * scale),
                                wxRound(area.height * scale)));
}

inline wxColour ScreenColourAt(const wxPoint& point)
{
    const wxImage pixel = CaptureScreen(wxRect(point, wxSize(1, 1)));
    return wxColour(pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0));
}
