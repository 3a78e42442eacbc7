#include "ui/tray/StatusNotifierWatch.h"

#include "core/launch/SessionBus.h"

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

// A bus that cannot be reached is reported as the name vanished, once.
StatusNotifierWatch::StatusNotifierWatch(std::function<void(bool present)> report) : m_report(std::move(report))
{
    if (SessionBus::IsConfigured())
        m_watchId = g_bus_watch_name(G_BUS_TYPE_SESSION, WatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, OnAppeared,
                                     OnVanished, &m_report, nullptr);
    else
        m_absentReport = g_idle_add(
            [](gpointer self) {
                auto& watch = *static_cast<StatusNotifierWatch*>(self);
                watch.m_absentReport = 0;
                watch.m_report(false);
                return gboolean(G_SOURCE_REMOVE);
            },
            this);
}

// No report reaches a watch that is gone: unwatching drops the callbacks
// still queued.
StatusNotifierWatch::~StatusNotifierWatch()
{
    if (m_watchId != 0)
        g_bus_unwatch_name(m_watchId);
    if (m_absentReport != 0)
        g_source_remove(m_absentReport);
}
