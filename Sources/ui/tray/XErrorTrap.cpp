#include "ui/tray/XErrorTrap.h"

#include <gdk/gdkx.h>

XErrorTrap::XErrorTrap()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    gdk_x11_display_error_trap_push(display);
    m_display = display;
}

// The errors still to come for the trapped requests are ignored when they
// arrive: no round trip to the server here.
XErrorTrap::~XErrorTrap()
{
    if (m_display)
        gdk_x11_display_error_trap_pop_ignored(static_cast<GdkDisplay*>(m_display));
}
