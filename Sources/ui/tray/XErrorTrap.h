#pragma once

// While it lives, X errors caused by the requests made meanwhile are
// ignored, also those whose error arrives after it is gone. Opened around
// the teardown of the toolkit's tray icon: the tray may have destroyed the
// icon's window already, and GTK's requests still on their way to it
// (TranslateCoordinates) would otherwise end the program on BadWindow.
// Does nothing where the display is not X11.
class XErrorTrap
{
public:
    XErrorTrap();
    ~XErrorTrap();

    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

private:
    void* m_display = nullptr; // the GdkDisplay trapped, when X11
};
