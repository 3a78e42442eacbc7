#pragma once

// The user's session bus, as GLib finds it.
class SessionBus
{
public:
    // Whether a session bus is there to be reached: the address in the
    // environment, or the bus of the user's session manager. Without either
    // GLib would autolaunch a bus for the display (and the toolkit's
    // accessibility services with it), which the program never asks for.
    static bool IsConfigured();
};
