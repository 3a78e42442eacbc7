/*
 * Decides whether a session bus can be reached from the environment, and closes the shared session
 * connection as the program ends.
 */
#include "core/bus/SessionBus.h"

#include <gio/gio.h>

bool SessionBus::IsConfigured()
{
    // An address in the environment is enough on its own; it is not tried here.
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime)
        return false;
    gchar* bus = g_build_filename(runtime, "bus", nullptr);
    const bool exists = g_file_test(bus, G_FILE_TEST_EXISTS);
    g_free(bus);
    return exists;
}

void SessionBus::Leave()
{
    if (!IsConfigured())
        return;
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!connection)
        return;
    // What was sent last (a reply, a release) goes out before the close.
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}
