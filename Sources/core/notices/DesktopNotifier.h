#pragma once

#include "core/notices/NotificationLimit.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>

typedef struct _GDBusConnection GDBusConnection;

// Desktop notifications through org.freedesktop.Notifications on the
// session bus. Nothing waits: the calls are asynchronous, bounded by
// CallTimeoutMs, answered in the user-interface thread's main loop. At most
// one notification per key (a device and a kind) within
// NotificationLimit::Period. A server that does not answer, or is not
// there, is left alone for QuietAfterFailure: no notification is retried.
class DesktopNotifier
{
public:
    struct Notice
    {
        wxString key;         // the device's MAC address and the kind
        wxString summary;
        wxString body;
        wxString actionLabel; // empty: no action
        std::function<void()> action;
        // Called instead when no notification server shows it: none on
        // the bus, one that failed lately, or one that fails this call. A
        // notice held back by the limit was shown lately, and calls nothing.
        std::function<void()> undelivered;
    };

    static constexpr int CallTimeoutMs = 3000;
    static constexpr std::chrono::seconds QuietAfterFailure{60};
    // Notifications whose actions are remembered at most.
    static constexpr size_t MaxActions = 32;

    DesktopNotifier();
    ~DesktopNotifier();

    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    void Send(Notice notice);

private:
    struct State;
    static void OnConnected(struct _GObject* source, struct _GAsyncResult* result, void* state);
    static void SendNow(const std::shared_ptr<State>& state, Notice notice);
    static void Undelivered(const Notice& notice);

    std::shared_ptr<State> m_state;
};
