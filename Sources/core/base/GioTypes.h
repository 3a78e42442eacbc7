#pragma once

// GLib registers a type, and sets up its class, the first time anyone asks
// for it, under locks of its own; two threads doing that at once for types
// that build on each other can wait for each other for good (the interface
// thread registering the D-Bus connection type to watch a bus name while the
// keyring thread sets up libsecret's service class, which is a D-Bus proxy).
// So the types that both the interface thread and the workers use are made
// ready on the interface thread before any worker starts.
class GioTypes
{
public:
    // GIO's D-Bus types and what they build on, registered and their
    // classes set up. Call it on the interface thread first thing; later
    // calls cost nothing.
    static void MakeReady();
};
