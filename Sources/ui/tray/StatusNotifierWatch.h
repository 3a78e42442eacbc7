#pragma once

#include <functional>

// Follows the desktop's StatusNotifierWatcher on the session bus: reports
// once whether it is there when the bus has answered, then every time it
// comes or goes (a desktop shell that restarts). The bus is reached without
// blocking; the reports arrive on the user-interface thread, from the main
// loop. Without a session bus in the environment it reports "absent" once:
// it does not have one started (D-Bus would autolaunch a bus for the
// display, and the toolkit's accessibility services with it).
class StatusNotifierWatch
{
public:
    explicit StatusNotifierWatch(std::function<void(bool present)> report);
    ~StatusNotifierWatch();

    StatusNotifierWatch(const StatusNotifierWatch&) = delete;
    StatusNotifierWatch& operator=(const StatusNotifierWatch&) = delete;

    static const char* const WatcherName;

private:
    std::function<void(bool present)> m_report;
    unsigned m_watchId = 0;
    unsigned m_absentReport = 0;
};
