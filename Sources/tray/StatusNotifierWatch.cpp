#include "StatusNotifierWatch.h"

#include <gio/gio.h>

namespace
{
using Report = std::function<void(bool present)>;

void OnAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer report)
{
    (*static_cast<Report*>(report))(true);
}

void OnVanished(GDBusConnection*, const gchar*, gpointer report)
{
    (*static_cast<Report*>(report))(false);
}
} // namespace

const char* const StatusNotifierWatch::WatcherName = "org.kde.StatusNotifierWatcher";

// Without a session bus GLib reports the name as vanished, once.
StatusNotifierWatch::StatusNotifierWatch(std::function<void(bool present)> report) : m_report(std::move(report))
{
    m_watchId = g_bus_watch_name(G_BUS_TYPE_SESSION, WatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, OnAppeared,
                                 OnVanished, &m_report, nullptr);
}

// No report reaches a watch that is gone: unwatching drops the callbacks
// still queued.
StatusNotifierWatch::~StatusNotifierWatch()
{
    g_bus_unwatch_name(m_watchId);
}
