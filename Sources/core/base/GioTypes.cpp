#include "core/base/GioTypes.h"

#include <gio/gio.h>

#include <initializer_list>

void GioTypes::MakeReady()
{
    // Interfaces have no class to set up: registering them is enough.
    for (const GType type : {G_TYPE_INITABLE, G_TYPE_ASYNC_INITABLE, G_TYPE_ASYNC_RESULT, G_TYPE_DBUS_INTERFACE,
                             G_TYPE_DBUS_OBJECT})
        g_type_ensure(type);
    // The classes are kept for the whole run, as GLib keeps those of its
    // static types anyway.
    for (const GType type :
         {G_TYPE_DBUS_CONNECTION, G_TYPE_DBUS_PROXY, G_TYPE_DBUS_MESSAGE, G_TYPE_DBUS_METHOD_INVOCATION,
          G_TYPE_DBUS_AUTH_OBSERVER, G_TYPE_CANCELLABLE, G_TYPE_TASK, G_TYPE_SOCKET, G_TYPE_SOCKET_CLIENT,
          G_TYPE_SOCKET_CONNECTION, G_TYPE_SOCKET_ADDRESS, G_TYPE_CREDENTIALS, G_TYPE_IO_STREAM,
          G_TYPE_MEMORY_INPUT_STREAM, G_TYPE_MEMORY_OUTPUT_STREAM, G_TYPE_DATA_INPUT_STREAM})
        g_type_class_ref(type);
}
