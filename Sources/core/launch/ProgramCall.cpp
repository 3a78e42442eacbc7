/*
 * Wraps g_dbus_connection_call_sync at the program's fixed bus name and object path, so callers
 * give only the interface, method and arguments.
 */
#include "core/launch/ProgramCall.h"

#include "core/launch/ApplicationAddress.h"

#include <gio/gio.h>

GVariant* ProgramCall::Call(GDBusConnection* connection, const char* interface, const char* method,
                            GVariant* parameters, const GVariantType* replyType, int timeoutMs, GError** error)
{
    // Blocks until the reply or the timeout; with NO_AUTO_START an unowned name fails instead of
    // being activated by the bus.
    return g_dbus_connection_call_sync(connection, ApplicationAddress::BusName, ApplicationAddress::ObjectPath,
                                       interface, method, parameters, replyType, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                       timeoutMs, nullptr, error);
}

GVariant* ProgramCall::Activate(GDBusConnection* connection, int timeoutMs, GError** error)
{
    // Activate takes one platform-data dictionary, left empty here; a null reply type accepts any
    // reply.
    return Call(connection, "org.freedesktop.Application", "Activate", g_variant_new("(a{sv})", nullptr), nullptr,
                timeoutMs, error);
}
