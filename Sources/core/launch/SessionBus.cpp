#include "core/launch/SessionBus.h"

#include <glib.h>

bool SessionBus::IsConfigured()
{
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
