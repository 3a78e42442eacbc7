/*
 * Turns three system sources into posted VelEvents: a system-bus connection subscribed to logind's
 * PrepareForSleep, GIO's default network monitor, and a LinkStateWatch. The private Watch owns
 * every GLib object and handle, and SystemChangeWatch only holds it, so building one starts all
 * three and destroying it stops them. The bus arrives later through OnSystemBus, which fills in
 * bus and subscription, and the destructor undoes only what has been set.
 */
#include "core/engine/SystemChangeWatch.h"

#include "core/engine/LinkStateWatch.h"

#include "core/base/Diagnostics.h"
#include "core/model/VelEvent.h"

#include <gio/gio.h>

#include <string>

struct SystemChangeWatch::Watch
{
    Watch();
    ~Watch();

    static void OnSystemBus(GObject* source, GAsyncResult* result, gpointer self);
    static void OnPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                  GVariant* parameters, gpointer);
    static void OnNetworkChanged(GNetworkMonitor*, gboolean available, gpointer);

    // Made with the object so that the constructor can hand it to g_bus_get and the destructor can
    // cancel a connection still pending.
    GCancellable* cancellable = g_cancellable_new();
    GDBusConnection* bus = nullptr;
    // Zero until OnSystemBus subscribes; the destructor unsubscribes only when it is set.
    guint subscription = 0;
    GNetworkMonitor* monitor = nullptr;
    gulong networkHandler = 0;
    // A link whose carrier came back: its routes never went, so the
    // monitor says nothing of it.
    LinkStateWatch links{[this] { VelEvent::NetworkChanged(g_network_monitor_get_network_available(monitor)).Post(); }};
};

SystemChangeWatch::Watch::Watch()
{
    // Returns at once; the callback runs later on the thread-default main context, with this
    // object as its data.
    g_bus_get(G_BUS_TYPE_SYSTEM, cancellable, &Watch::OnSystemBus, this);
    // The default monitor is shared by GIO; the extra reference keeps it for this object until the
    // destructor drops it.
    monitor = G_NETWORK_MONITOR(g_object_ref(g_network_monitor_get_default()));
    // No user data: the handler needs nothing of this object and posts the monitor's flag as it
    // comes.
    networkHandler = g_signal_connect(monitor, "network-changed", G_CALLBACK(&Watch::OnNetworkChanged), nullptr);
}

// A bus still being reached is cancelled: its callback then sees the
// cancellation and leaves this object alone.
SystemChangeWatch::Watch::~Watch()
{
    g_cancellable_cancel(cancellable);
    if (subscription)
        g_dbus_connection_signal_unsubscribe(bus, subscription);
    if (bus)
        g_object_unref(bus);
    // The handler is taken off the shared monitor before the reference from the constructor is
    // dropped.
    g_signal_handler_disconnect(monitor, networkHandler);
    g_object_unref(monitor);
    g_object_unref(cancellable);
}

void SystemChangeWatch::Watch::OnSystemBus(GObject*, GAsyncResult* result, gpointer self)
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    if (!bus)
    {
        // A cancelled connection is the destructor's doing and not worth reporting; any other
        // error leaves the program without resume events.
        if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
            Diagnostics::Print("system bus", std::string("No system bus, so no notice of a resume: ") + error->message);
        g_error_free(error);
        return;
    }
    Watch& watch = *static_cast<Watch*>(self);
    // The watch now holds the connection's reference and releases it in its destructor.
    watch.bus = bus;
    // The sender is logind's name: the bus delivers only signals of that
    // name's owner.
    watch.subscription = g_dbus_connection_signal_subscribe(
        bus, LogindName, "org.freedesktop.login1.Manager", "PrepareForSleep", "/org/freedesktop/login1", nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &Watch::OnPrepareForSleep, nullptr, nullptr);
}

void SystemChangeWatch::Watch::OnPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                                 const gchar*, GVariant* parameters, gpointer)
{
    // A body that is not one boolean is ignored instead of being read with a wrong format.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)")))
        return;
    gboolean goingToSleep = FALSE;
    g_variant_get(parameters, "(b)", &goingToSleep);
    // True is sent before sleeping and posts nothing.
    if (!goingToSleep)
        VelEvent::SystemResumed().Post();
}

void SystemChangeWatch::Watch::OnNetworkChanged(GNetworkMonitor*, gboolean available, gpointer)
{
    // `available` is GIO's view of whether any network is reachable; the event carries it
    // unchanged.
    VelEvent::NetworkChanged(available).Post();
}

// The Watch sits on the heap, so the `this` given to its callbacks stays valid for as long as
// SystemChangeWatch lives.
SystemChangeWatch::SystemChangeWatch() : m_watch(std::make_unique<Watch>())
{
}

// Defined here, where Watch is complete, so that the unique_ptr can destroy it.
SystemChangeWatch::~SystemChangeWatch() = default;
