#pragma once

// The desktop session the GUI tests run in, and the real input it takes:
// an X display (Xvfb, with or without openbox), where XTest presses keys and
// the screen can be read; a real GNOME Shell on Wayland
// (tests/tools/with-gnome-shell, in --unsafe-mode), where the shell's own
// virtual keyboard presses keys and its Screenshot service reads the screen;
// or another Wayland compositor (sway), where the tests that need either
// are skipped.
#include "GuiTest.h"

#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <string>

inline bool OnX11Display()
{
    return wxGetDisplayInfo().type == wxDisplayX11;
}

inline bool UnderGnomeShellOnWayland()
{
    return !OnX11Display() && WindowManager() == "gnome-shell";
}

// Real key presses and pictures of the screen can be had here.
inline bool RealInputAvailable()
{
    return OnX11Display() || UnderGnomeShellOnWayland();
}

#define SKIP_WITHOUT_REAL_INPUT()                                                                                     \
    if (!RealInputAvailable())                                                                                        \
    GTEST_SKIP() << "no real key presses or screen pictures under " << WindowManager() << " on Wayland"

namespace DesktopSessionDetail
{
// What `command` prints, through the shell (the arguments are the tests'
// own, never outside input).
inline std::string Output(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[512];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        ::pclose(pipe);
    }
    return output;
}

inline std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ShellCall(const std::string& method, const std::string& arguments)
{
    const std::string service = method.substr(0, method.rfind('.'));
    std::string path = "/" + service;
    for (char& c : path)
        c = c == '.' ? '/' : c;
    return Output("gdbus call --session --dest " + service + " --object-path " + path + " --method " + method + " " +
                  arguments + " 2>&1");
}

// The X keysym of a key code of the toolkit's.
inline unsigned KeySym(int key)
{
    switch (key)
    {
    case WXK_TAB: return 0xff09;
    case WXK_RETURN: return 0xff0d;
    case WXK_ESCAPE: return 0xff1b;
    case WXK_BACK: return 0xff08;
    case WXK_DELETE: return 0xffff;
    case WXK_HOME: return 0xff50;
    case WXK_LEFT: return 0xff51;
    case WXK_UP: return 0xff52;
    case WXK_RIGHT: return 0xff53;
    case WXK_DOWN: return 0xff54;
    case WXK_PAGEUP: return 0xff55;
    case WXK_PAGEDOWN: return 0xff56;
    case WXK_END: return 0xff57;
    case WXK_MENU: return 0xff67;
    case WXK_F10: return 0xffc7;
    default: return static_cast<unsigned>(key);
    }
}
} // namespace DesktopSessionDetail

// Runs `script` in GNOME Shell; what it gives, as JSON text ("" on failure).
inline std::string ShellEval(const std::string& script)
{
    const std::string answer = DesktopSessionDetail::ShellCall("org.gnome.Shell.Eval",
                                                               DesktopSessionDetail::Quoted(script));
    const std::string head = "(true, '";
    if (answer.compare(0, head.size(), head) != 0)
        return "";
    const size_t end = answer.rfind("')");
    return end == std::string::npos ? "" : answer.substr(head.size(), end - head.size());
}

namespace DesktopSessionDetail
{
// The shell's virtual keyboard pressing or letting go of `keysym`.
inline std::string ShellKeyEvent(unsigned keysym, bool pressed)
{
    return wxString::Format("k.notify_keyval(GLib.get_monotonic_time(), %u, %s);", keysym,
                            pressed ? "C.KeyState.PRESSED" : "C.KeyState.RELEASED")
        .ToStdString();
}

// Control and Shift of `modifiers` (wxMOD_SHIFT, wxMOD_CONTROL) pressed
// in that order, or let go of in the other.
inline std::string ShellModifierEvents(int modifiers, bool pressed)
{
    const std::string control = modifiers & wxMOD_CONTROL ? ShellKeyEvent(0xffe3, pressed) : "";
    const std::string shift = modifiers & wxMOD_SHIFT ? ShellKeyEvent(0xffe1, pressed) : "";
    return pressed ? control + shift : shift + control;
}

inline void ShellKeyEvents(const std::string& events)
{
    ShellEval("const C = imports.gi.Clutter, GLib = imports.gi.GLib;"
              "global.vantrelKeyboard = global.vantrelKeyboard || C.get_default_backend().get_default_seat()"
              ".create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE);"
              "const k = global.vantrelKeyboard;" +
              events + "true");
}
} // namespace DesktopSessionDetail

// A real press of `key` with `modifiers` (wxMOD_SHIFT, wxMOD_CONTROL).
inline void PressKey(int key, int modifiers = wxMOD_NONE)
{
    if (!UnderGnomeShellOnWayland())
    {
        wxUIActionSimulator().Char(key, modifiers);
        return;
    }
    using namespace DesktopSessionDetail;
    ShellKeyEvents(ShellModifierEvents(modifiers, true) + ShellKeyEvent(KeySym(key), true) +
                   ShellKeyEvent(KeySym(key), false) + ShellModifierEvents(modifiers, false));
}

// A press of `key` with `modifiers` that are let go of only later, by
// ReleaseModifiers, as a person's fingers leave Shift after the key. Under
// GNOME Shell a menu the key opens needs it: the shell lets a popup take
// the keyboard only for the last key pressed or let go of, and once Shift
// is let go of, GTK asks for the popup with a later event's serial, and the
// menu is refused and closes at once. On X the modifiers go with the key.
inline void PressKeyHoldingModifiers(int key, int modifiers)
{
    if (!UnderGnomeShellOnWayland())
    {
        PressKey(key, modifiers);
        return;
    }
    using namespace DesktopSessionDetail;
    ShellKeyEvents(ShellModifierEvents(modifiers, true) + ShellKeyEvent(KeySym(key), true) +
                   ShellKeyEvent(KeySym(key), false));
}

inline void ReleaseModifiers(int modifiers)
{
    if (UnderGnomeShellOnWayland() && modifiers != wxMOD_NONE)
        DesktopSessionDetail::ShellKeyEvents(DesktopSessionDetail::ShellModifierEvents(modifiers, false));
}

// Real key presses typing `text` (plain ASCII).
inline void TypeKeys(const std::string& text)
{
    for (char c : text)
        PressKey(static_cast<unsigned char>(c));
}

// A JavaScript string literal of `text`.
inline std::string ScriptString(const wxString& text)
{
    std::string literal = "\"";
    for (char c : text.ToStdString(wxConvUTF8))
        literal += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return literal + "\"";
}

// The frame of the window the shell has given the keyboard to, in the
// screen's pixels (without the shadows GTK draws around it), and its title;
// an empty rectangle when no window has the keyboard.
inline wxRect ShellFocusedFrame(wxString* title = nullptr)
{
    const std::string answer = ShellEval("const w = global.display.focus_window;"
                                         "w ? (r => [r.x, r.y, r.width, r.height])(w.get_frame_rect()) : []");
    int x = 0, y = 0, width = 0, height = 0;
    if (std::sscanf(answer.c_str(), "[%d,%d,%d,%d]", &x, &y, &width, &height) != 4)
        return wxRect();
    if (title)
    {
        const std::string named = ShellEval("global.display.focus_window.get_title()");
        *title = named.size() >= 2 ? wxString::FromUTF8(named.substr(1, named.size() - 2)) : wxString();
    }
    return wxRect(x, y, width, height);
}

// Where the shell shows a client area of `clientSize` in that frame: where
// GTK draws the title bar itself (client-side decorations) it lies above
// the client area, inside the frame.
inline wxRect ShellFocusedClientArea(const wxSize& clientSize)
{
    const wxRect frame = ShellFocusedFrame();
    if (frame.IsEmpty())
        return frame;
    return wxRect(frame.x + (frame.width - clientSize.x) / 2, frame.GetBottom() + 1 - clientSize.y, clientSize.x,
                  clientSize.y);
}

// Gives `window` the keyboard as the user does by choosing it.
inline bool ActivateOnScreen(wxTopLevelWindow* window)
{
    window->Raise();
    if (YieldUntil([window] { return window->IsActive(); }, 2))
        return true;
    if (UnderGnomeShellOnWayland())
    {
        ShellEval("const t = " + ScriptString(window->GetTitle()) +
                  ";"
                  "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_title() == t)"
                  ".forEach(w => imports.ui.main.activateWindow(w)); true");
    }
    return YieldUntil([window] { return window->IsActive(); });
}

// A picture of `area` of the screen, in the shell's pixels, through its
// Screenshot service (written to the folder both share).
inline wxImage ShellScreenshot(const wxRect& area)
{
    wxString folder;
    if (!wxGetEnv("VANTREL_SESSION_FOLDER", &folder))
        return wxImage();
    const wxString file = wxString::Format("%s/shot-%ld.png", folder, static_cast<long>(wxGetUTCTimeMillis().GetLo()));
    DesktopSessionDetail::ShellCall("org.gnome.Shell.Screenshot.ScreenshotArea",
                                    wxString::Format("%d %d %d %d false %s", area.x, area.y, area.width, area.height,
                                                     file)
                                        .ToStdString());
    wxImage picture;
    if (wxFileExists(file))
    {
        picture.LoadFile(file, wxBITMAP_TYPE_PNG);
        wxRemoveFile(file);
    }
    return picture;
}

// Under GNOME Shell on Wayland, as the shell sees it: the window that has
// the keyboard, as wide as its client area (GTK draws the title bar inside
// the frame, above the client area) and taller.
inline void ExpectWholeInTheShell(wxWindow* window)
{
    wxString title;
    const wxRect frame = ShellFocusedFrame(&title);
    EXPECT_EQ(window->GetLabel(), title) << "the window does not have the keyboard";
    EXPECT_EQ(window->GetClientSize().GetWidth(), frame.width) << window->GetLabel();
    EXPECT_GT(frame.height, window->GetClientSize().GetHeight()) << window->GetLabel();
}

// A shown window as it is on the screen, once it has been drawn; its
// controls must all lie inside it. Under GNOME Shell on Wayland the picture
// is the shell's, with the title bar GTK draws, and the window is whole
// there; on another Wayland compositor no picture is taken.
inline void SaveScreenshot(wxWindow* window, const wxString& name)
{
    window->Update();
    Settle(300);
    ExpectControlsInsideClientArea(window);
    if (UnderGnomeShellOnWayland())
    {
        ExpectWholeInTheShell(window);
        const wxImage picture = ShellScreenshot(ShellFocusedFrame());
        EXPECT_TRUE(picture.IsOk()) << name;
        if (picture.IsOk())
            SavePicture(wxBitmap(picture), name);
    }
    else if (OnX11Display())
    {
        SaveScreenshot(window->GetScreenRect(), name);
    }
}
