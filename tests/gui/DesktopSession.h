#pragma once

// The desktop session the GUI tests run in, and the real input it takes:
// an X display (Xvfb, with or without openbox), where XTest presses keys and
// the screen can be read; a real GNOME Shell on Wayland
// (tests/tools/with-gnome-shell, in --unsafe-mode), where the shell's own
// virtual keyboard presses keys and its Screenshot service reads the screen;
// or sway (tests/tools/with-sway), where wtype presses keys through the
// Wayland virtual keyboard, grim reads the screen and swaymsg tells where
// the windows are. Under another Wayland compositor the tests that need
// either are skipped.
#include "GuiTest.h"

#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

inline bool OnX11Display()
{
    return wxGetDisplayInfo().type == wxDisplayX11;
}

inline bool UnderGnomeShellOnWayland()
{
    return !OnX11Display() && WindowManager() == "gnome-shell";
}

inline bool UnderSwayOnWayland()
{
    return !OnX11Display() && WindowManager() == "sway";
}

// A Wayland session whose compositor presses keys, takes pictures of its
// screen and tells where its windows are.
inline bool UnderDrivenWaylandSession()
{
    return UnderGnomeShellOnWayland() || UnderSwayOnWayland();
}

// Real key presses and pictures of the screen can be had here.
inline bool RealInputAvailable()
{
    return OnX11Display() || UnderDrivenWaylandSession();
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

// wtype's arguments for a press of `key` with Control and Shift of
// `modifiers` held. Its keymap has one symbol a key: Shift+Tab is given the
// symbol a keyboard's keymap gives it (ISO_Left_Tab), which GTK looks for.
inline std::string WtypeKeyPress(int key, int modifiers)
{
    std::string arguments;
    if (modifiers & wxMOD_CONTROL)
        arguments += " -M ctrl";
    if (modifiers & wxMOD_SHIFT)
        arguments += " -M shift";
    const unsigned isoLeftTab = 0xfe20;
    const unsigned keysym = key == WXK_TAB && (modifiers & wxMOD_SHIFT) ? isoLeftTab : KeySym(key);
    arguments += wxString::Format(" -k 0x%x", keysym).ToStdString();
    if (modifiers & wxMOD_SHIFT)
        arguments += " -m shift";
    if (modifiers & wxMOD_CONTROL)
        arguments += " -m ctrl";
    return arguments;
}

// The key presses `arguments` tell, from a virtual keyboard of wtype's own
// that goes as wtype ends. GTK finds no key binding (Tab, Home, Control+V)
// for the last key of the keymap wtype makes of the keys it is given: one
// more key, let go of without being pressed (which reaches no window), comes
// last in it. Sway takes the keyboard from the window and gives it back for
// each new keyboard, which the program hears as a focus loss and a focus
// gain: it handles them, and the keys, before the next keyboard comes.
inline void Wtype(const std::string& arguments)
{
    constexpr int WtypeSettleMilliseconds = 100;
    Output("wtype" + arguments + " -p VoidSymbol 2>&1");
    Settle(WtypeSettleMilliseconds);
}
} // namespace DesktopSessionDetail

// A real press of `key` with `modifiers` (wxMOD_SHIFT, wxMOD_CONTROL).
inline void PressKey(int key, int modifiers = wxMOD_NONE)
{
    if (UnderSwayOnWayland())
    {
        DesktopSessionDetail::Wtype(DesktopSessionDetail::WtypeKeyPress(key, modifiers));
        return;
    }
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
// menu is refused and closes at once. On X and under sway the modifiers go
// with the key (wtype lets go of them as it ends).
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

// Real key presses typing `text` (plain ASCII); under sway from one
// keyboard, as a person types, with no focus loss between the keys.
inline void TypeKeys(const std::string& text)
{
    if (UnderSwayOnWayland())
    {
        std::string keys;
        for (char c : text)
            keys += DesktopSessionDetail::WtypeKeyPress(static_cast<unsigned char>(c), wxMOD_NONE);
        DesktopSessionDetail::Wtype(keys);
        return;
    }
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

namespace DesktopSessionDetail
{
// A client area of `clientSize` at the bottom of `around`, in its middle:
// anything above it (a title bar GTK draws) is not the program's.
inline wxRect ClientAreaAtTheBottom(const wxRect& around, const wxSize& clientSize)
{
    if (around.IsEmpty())
        return around;
    return wxRect(around.x + (around.width - clientSize.x) / 2, around.GetBottom() + 1 - clientSize.y, clientSize.x,
                  clientSize.y);
}
} // namespace DesktopSessionDetail

// Where the shell shows a client area of `clientSize` in that frame: where
// GTK draws the title bar itself (client-side decorations) it lies above
// the client area, inside the frame.
inline wxRect ShellFocusedClientArea(const wxSize& clientSize)
{
    return DesktopSessionDetail::ClientAreaAtTheBottom(ShellFocusedFrame(), clientSize);
}

// A window as sway's tree describes it, in the screen's pixels: its frame,
// with the title bar and the borders sway draws, and its content inside.
struct SwayWindow
{
    long id = 0;
    bool focused = false;
    wxString title;
    wxRect frame;
    wxRect content;
};

namespace DesktopSessionDetail
{
inline wxRect SwayRect(const nlohmann::json& rect)
{
    return wxRect(rect.value("x", 0), rect.value("y", 0), rect.value("width", 0), rect.value("height", 0));
}

// The windows of `node` and of the containers below it, tiled or floating
// (only windows have a process).
inline void CollectSwayWindows(const nlohmann::json& node, std::vector<SwayWindow>& windows)
{
    if (node.contains("pid") && node.contains("rect") && node.contains("window_rect"))
    {
        SwayWindow window;
        window.id = node.value("id", 0L);
        window.focused = node.value("focused", false);
        if (node.contains("name") && node["name"].is_string())
            window.title = wxString::FromUTF8(node["name"].get<std::string>());
        const wxRect area = SwayRect(node["rect"]);
        const wxRect inside = SwayRect(node["window_rect"]);
        window.content = wxRect(area.GetPosition() + inside.GetPosition(), inside.GetSize());
        // A floating window's title bar lies above its area, where its
        // decoration's rectangle says; a tiled window's, inside it.
        const bool floating = node.value("type", "") == "floating_con";
        window.frame = floating && node.contains("deco_rect") ? area.Union(SwayRect(node["deco_rect"])) : area;
        windows.push_back(window);
    }
    for (const char* children : {"nodes", "floating_nodes"})
    {
        if (node.contains(children) && node[children].is_array())
        {
            for (const nlohmann::json& child : node[children])
                CollectSwayWindows(child, windows);
        }
    }
}
} // namespace DesktopSessionDetail

// Every window sway shows, from its tree (swaymsg -t get_tree).
inline std::vector<SwayWindow> SwayWindows()
{
    const nlohmann::json tree =
        nlohmann::json::parse(DesktopSessionDetail::Output("swaymsg -t get_tree 2>/dev/null"), nullptr, false);
    std::vector<SwayWindow> windows;
    if (tree.is_object())
        DesktopSessionDetail::CollectSwayWindows(tree, windows);
    return windows;
}

// The window sway has given the keyboard to; an empty one when none has it.
inline SwayWindow SwayFocusedWindow()
{
    for (const SwayWindow& window : SwayWindows())
    {
        if (window.focused)
            return window;
    }
    return SwayWindow();
}

// Where the window that has the keyboard shows a client area of
// `clientSize`, in the screen's pixels (the compositor's).
inline wxRect FocusedClientArea(const wxSize& clientSize)
{
    if (UnderSwayOnWayland())
        return DesktopSessionDetail::ClientAreaAtTheBottom(SwayFocusedWindow().content, clientSize);
    return ShellFocusedClientArea(clientSize);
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
    if (UnderSwayOnWayland())
    {
        for (const SwayWindow& shown : SwayWindows())
        {
            if (shown.title == window->GetTitle())
                DesktopSessionDetail::Output(
                    wxString::Format("swaymsg '[con_id=%ld] focus' 2>&1", shown.id).ToStdString());
        }
    }
    return YieldUntil([window] { return window->IsActive(); });
}

namespace DesktopSessionDetail
{
// A file for a new picture in the folder the session and the tests share;
// "" outside a session.
inline wxString NewPictureFile()
{
    wxString folder;
    if (!wxGetEnv("VANTREL_SESSION_FOLDER", &folder))
        return wxString();
    return wxString::Format("%s/shot-%ld.png", folder, static_cast<long>(wxGetUTCTimeMillis().GetLo()));
}

// The picture written to `file`, which goes.
inline wxImage TakenPicture(const wxString& file)
{
    wxImage picture;
    if (wxFileExists(file))
    {
        picture.LoadFile(file, wxBITMAP_TYPE_PNG);
        wxRemoveFile(file);
    }
    return picture;
}
} // namespace DesktopSessionDetail

// A picture of `area` of the screen, in the shell's pixels, through its
// Screenshot service (written to the folder both share).
inline wxImage ShellScreenshot(const wxRect& area)
{
    const wxString file = DesktopSessionDetail::NewPictureFile();
    if (file.empty())
        return wxImage();
    DesktopSessionDetail::ShellCall("org.gnome.Shell.Screenshot.ScreenshotArea",
                                    wxString::Format("%d %d %d %d false %s", area.x, area.y, area.width, area.height,
                                                     file)
                                        .ToStdString());
    return DesktopSessionDetail::TakenPicture(file);
}

// A picture of `area` of sway's screen, in its pixels, taken by grim.
inline wxImage SwayScreenshot(const wxRect& area)
{
    const wxString file = DesktopSessionDetail::NewPictureFile();
    if (file.empty() || area.IsEmpty())
        return wxImage();
    DesktopSessionDetail::Output(wxString::Format("grim -g '%d,%d %dx%d' %s 2>&1", area.x, area.y, area.width,
                                                  area.height, DesktopSessionDetail::Quoted(file.ToStdString()))
                                     .ToStdString());
    return DesktopSessionDetail::TakenPicture(file);
}

// A picture of `area` of the screen, in the compositor's pixels.
inline wxImage CompositorScreenshot(const wxRect& area)
{
    return UnderSwayOnWayland() ? SwayScreenshot(area) : ShellScreenshot(area);
}

// A picture of the window that has the keyboard as the compositor shows
// it: with the title bar GTK draws (GNOME Shell) or sway draws.
inline wxImage FocusedWindowPicture()
{
    return UnderSwayOnWayland() ? SwayScreenshot(SwayFocusedWindow().frame) : ShellScreenshot(ShellFocusedFrame());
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

// Under sway, as sway sees it: the window that has the keyboard, its
// content as wide as its client area and at least as tall, inside a frame
// with sway's title bar above.
inline void ExpectWholeInSway(wxWindow* window)
{
    const SwayWindow shown = SwayFocusedWindow();
    EXPECT_EQ(window->GetLabel(), shown.title) << "the window does not have the keyboard";
    EXPECT_EQ(window->GetClientSize().GetWidth(), shown.content.width) << window->GetLabel();
    EXPECT_GE(shown.content.height, window->GetClientSize().GetHeight()) << window->GetLabel();
    EXPECT_GT(shown.content.y, shown.frame.y) << window->GetLabel() << " has no title bar";
}

// The window that has the keyboard is whole as the compositor shows it.
inline void ExpectWholeOnScreen(wxWindow* window)
{
    if (UnderSwayOnWayland())
        ExpectWholeInSway(window);
    else
        ExpectWholeInTheShell(window);
}

// A shown window as it is on the screen, once it has been drawn; its
// controls must all lie inside it. Under GNOME Shell or sway on Wayland the
// picture is the compositor's, with the title bar GTK or sway draws, and
// the window is whole there; on another Wayland compositor no picture is
// taken.
inline void SaveScreenshot(wxWindow* window, const wxString& name)
{
    window->Update();
    Settle(300);
    ExpectControlsInsideClientArea(window);
    if (UnderDrivenWaylandSession())
    {
        ExpectWholeOnScreen(window);
        const wxImage picture = FocusedWindowPicture();
        EXPECT_TRUE(picture.IsOk()) << name;
        if (picture.IsOk())
            SavePicture(wxBitmap(picture), name);
    }
    else if (OnX11Display())
    {
        SaveScreenshot(window->GetScreenRect(), name);
    }
}
