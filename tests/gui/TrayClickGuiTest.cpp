// Clicks on the tray icon as a user makes them: real mouse clicks through
// the X server on the icon that a real X11 tray (trayer) embeds, under a
// real window manager (tests/tools/with-window-manager --tray), in a run of
// its own.
#include "GuiTest.h"

#include "ui/tray/VelTaskbar.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <cstring>
#include <optional>

namespace
{
// GTK's own calls, looked up at run time (the tests do not build against
// GTK).
template <typename Function> Function Gtk(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct GList
{
    void* data;
    GList* next;
    GList* prev;
};

// Where the tray shows the icon: GTK's tray icon window, which the tray
// embeds, once it is on the screen.
std::optional<wxRect> IconOnScreen()
{
    const auto toplevels = Gtk<GList* (*)()>("gtk_window_list_toplevels");
    const auto freeList = Gtk<void (*)(GList*)>("g_list_free");
    const auto typeName = Gtk<const char* (*)(void*)>("g_type_name_from_instance");
    const auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    const auto gdkWindow = Gtk<void* (*)(void*)>("gtk_widget_get_window");
    const auto origin = Gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    const auto width = Gtk<int (*)(void*)>("gtk_widget_get_allocated_width");
    const auto height = Gtk<int (*)(void*)>("gtk_widget_get_allocated_height");
    if (!toplevels || !freeList || !typeName || !mapped || !gdkWindow || !origin || !width || !height)
        return std::nullopt;
    std::optional<wxRect> found;
    GList* windows = toplevels();
    for (GList* node = windows; node && !found; node = node->next)
    {
        if (std::strcmp(typeName(node->data), "GtkTrayIcon") != 0 || !mapped(node->data) || !gdkWindow(node->data))
            continue;
        int x = 0, y = 0;
        origin(gdkWindow(node->data), &x, &y);
        found = wxRect(x, y, width(node->data), height(node->data));
    }
    freeList(windows);
    return found;
}

struct ClickCase
{
    const char* name;
    int button;
};
const ClickCase ClickCases[] = {
    {"left", wxMOUSE_BTN_LEFT},
    {"right", wxMOUSE_BTN_RIGHT},
};
} // namespace

TEST(TrayClick, LeftAndRightClicksOnTheIconInAnX11TrayOpenTheMenu)
{
    VelTaskbar& taskbar = *App().GetTaskbar();
    ASSERT_TRUE(YieldUntil([&] { return taskbar.IsIconDecided(); }));
    ASSERT_FALSE(taskbar.IsStatusNotifierItem()) << "no StatusNotifierWatcher here";
    EXPECT_EQ(1, taskbar.ToolkitIconsPutUp());
    std::optional<wxRect> icon;
    ASSERT_TRUE(YieldUntil([&] { return (icon = IconOnScreen()) && icon->width > 1; }))
        << "the tray did not embed the icon";

    wxUIActionSimulator mouse;
    for (const ClickCase& click : ClickCases)
    {
        SCOPED_TRACE(click.name);
        mouse.MouseMove(icon->GetPosition() + wxPoint(icon->width / 2, icon->height / 2));
        Settle(200);
        // The menu runs a loop of its own while it is up: it is looked at,
        // then closed with Escape, from a timer.
        size_t menusUp = 0;
        wxTimer look;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            menusUp = taskbar.LiveMenuCount();
            mouse.Char(WXK_ESCAPE);
        });
        look.StartOnce(700);
        mouse.MouseClick(click.button);
        EXPECT_TRUE(YieldUntil([&] { return !look.IsRunning(); }, 5));
        EXPECT_EQ(1u, menusUp) << "no menu was up after the click";
        EXPECT_TRUE(YieldUntil([&] { return taskbar.LiveMenuCount() == 0; }, 5)) << "the menu did not close";
    }
}
