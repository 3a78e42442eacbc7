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

    // Leaves the session bus as the program ends: its name, its tray icon
    // and its exported objects go at once. A process ends only once all its
    // threads have, and one the kernel holds in a call on a stalled network
    // mount ends only when the server answers: until then the process's
    // sockets would stay open, and the desktop would see the program still
    // there.
    static void Leave();
};
