#pragma once

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GError GError;
typedef struct _GVariant GVariant;
typedef struct _GVariantType GVariantType;

// A call on the running program's object at its bus address, as the
// launcher and the command line's client make it: the bus never starts a
// program to answer it (the program is started by us, in its own way).
class ProgramCall
{
public:
    // The reply, or null with `error` set (when not null).
    static GVariant* Call(GDBusConnection* connection, const char* interface, const char* method,
                          GVariant* parameters, const GVariantType* replyType, int timeoutMs, GError** error);
    // org.freedesktop.Application.Activate: the program shows its window.
    static GVariant* Activate(GDBusConnection* connection, int timeoutMs, GError** error);
};
