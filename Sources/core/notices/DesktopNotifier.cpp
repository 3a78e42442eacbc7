/*
 * Sends desktop notifications through the notification server's Notify method on the session bus,
 * without waiting for any answer. The constructor starts an asynchronous bus connection. Until
 * OnConnected runs, Send queues up to MaxWaiting notices, which OnConnected then either sends or
 * reports undelivered. The object and its pending callbacks share State through a shared_ptr; the
 * callbacks hold weak_ptrs and check `closed`, so a notifier destroyed before an answer arrives is
 * left alone. A shown notification with an action keeps that action under the server's id until
 * the server reports the action invoked or the notification closed.
 */
#include "core/notices/DesktopNotifier.h"

#include "core/launch/SessionBus.h"
#include "core/notices/NotificationText.h"

#include <gio/gio.h>

#include <cstdio>
#include <vector>

namespace
{
const char* const ServerName = "org.freedesktop.Notifications";
const char* const ServerPath = "/org/freedesktop/Notifications";
// The key of the notification's action button; the server echoes it in ActionInvoked.
const char* const OpenAction = "open";
// Notices waiting for the bus connection at most.
constexpr size_t MaxWaiting = 8;
} // namespace

struct DesktopNotifier::State
{
    GDBusConnection* connection = nullptr;
    bool connecting = false;
    bool closed = false;
    unsigned actionSubscription = 0;
    unsigned closedSubscription = 0;
    NotificationLimit limit;
    // Send reports notices undelivered until this time, which a failed Notify call moves
    // QuietAfterFailure ahead.
    NotificationLimit::Clock::time_point quietUntil{};
    // Limits the message on stderr to the first failure in this notifier's lifetime.
    bool failureSaid = false;
    std::vector<Notice> waiting;
    // The actions of the notifications shown, by the server's id.
    std::map<guint32, std::function<void()>> actions;
};

DesktopNotifier::DesktopNotifier() : m_state(std::make_shared<State>())
{
    // Without a configured session bus, `connecting` stays false and `connection` null, so every
    // Send reports its notice undelivered at once.
    if (!SessionBus::IsConfigured())
        return;
    m_state->connecting = true;
    // The callback takes ownership of this heap weak_ptr, so a notifier destroyed before the bus
    // answers is seen as expired rather than dangling.
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, &DesktopNotifier::OnConnected, new std::weak_ptr<State>(m_state));
}

DesktopNotifier::~DesktopNotifier()
{
    State& state = *m_state;
    // Set first, so that a callback which still gets hold of the state does nothing with it.
    state.closed = true;
    if (!state.connection)
        return;
    g_dbus_connection_signal_unsubscribe(state.connection, state.actionSubscription);
    g_dbus_connection_signal_unsubscribe(state.connection, state.closedSubscription);
    g_object_unref(state.connection);
}

void DesktopNotifier::OnConnected(GObject*, GAsyncResult* result, void* data)
{
    // Takes back the weak_ptr allocated in the constructor, which frees it on every return path
    // below.
    std::unique_ptr<std::weak_ptr<State>> weak(static_cast<std::weak_ptr<State>*>(data));
    GDBusConnection* connection = g_bus_get_finish(result, nullptr);
    const std::shared_ptr<State> state = weak->lock();
    // The notifier is gone or closing: the new connection is released and nothing is sent.
    if (!state || state->closed)
    {
        if (connection)
            g_object_unref(connection);
        return;
    }
    state->connecting = false;
    state->connection = connection;
    // No bus. The queue is emptied before any undelivered callback runs, and later Sends find
    // neither a connection nor `connecting`, so they report at once.
    if (!connection)
    {
        std::vector<Notice> waiting;
        waiting.swap(state->waiting);
        for (const Notice& notice : waiting)
            Undelivered(notice);
        return;
    }
    // Only the notification server's signals, and only for ids it gave us.
    state->actionSubscription = g_dbus_connection_signal_subscribe(
        connection, ServerName, ServerName, "ActionInvoked", ServerPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer data) {
            auto& state = *static_cast<State*>(data);
            // A signal of any other shape is ignored.
            if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)")))
                return;
            guint32 id = 0;
            const char* key = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &key);
            const auto action = state.actions.find(id);
            // A click on the notification itself ("default") and a click on its button ("open")
            // run the same action. An id missing from the map was not ours, or its action was
            // already run or forgotten.
            if (action == state.actions.end() || (g_strcmp0(key, OpenAction) != 0 && g_strcmp0(key, "default") != 0))
                return;
            // Copied before the entry is erased, because erasing destroys the stored function; a
            // second signal for the same id then finds nothing.
            const std::function<void()> run = action->second;
            state.actions.erase(action);
            run();
        },
        state.get(), nullptr);
    state->closedSubscription = g_dbus_connection_signal_subscribe(
        connection, ServerName, ServerName, "NotificationClosed", ServerPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer data) {
            if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)")))
                return;
            guint32 id = 0;
            guint32 reason = 0;
            g_variant_get(parameters, "(uu)", &id, &reason);
            // Any close reason forgets the action, since a closed notification can no longer
            // invoke it.
            static_cast<State*>(data)->actions.erase(id);
        },
        state.get(), nullptr);
    // Queued notices go out in the order Send accepted them.
    std::vector<Notice> waiting;
    waiting.swap(state->waiting);
    for (Notice& notice : waiting)
        SendNow(state, std::move(notice));
}

void DesktopNotifier::Send(Notice notice)
{
    State& state = *m_state;
    const auto now = NotificationLimit::Clock::now();
    // With no bus at all, or within QuietAfterFailure of a failed call, the notice is reported
    // undelivered before the limit sees it, so its key is not used up.
    if ((!state.connection && !state.connecting) || now < state.quietUntil)
    {
        Undelivered(notice);
        return;
    }
    // Checked before queuing, so a notice that waits for the bus already counts against its key.
    if (!state.limit.Allow(notice.key.utf8_string(), now))
        return;
    if (state.connecting)
    {
        // Past MaxWaiting a notice is dropped, and its undelivered callback is not called.
        if (state.waiting.size() < MaxWaiting)
            state.waiting.push_back(std::move(notice));
        return;
    }
    SendNow(m_state, std::move(notice));
}

void DesktopNotifier::SendNow(const std::shared_ptr<State>& state, Notice notice)
{
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // Actions are key/label pairs. The same label under "default" and "open" lets both the body
    // and the button run the action.
    if (!notice.actionLabel.empty())
    {
        g_variant_builder_add(&actions, "s", "default");
        g_variant_builder_add(&actions, "s", notice.actionLabel.utf8_str().data());
        g_variant_builder_add(&actions, "s", OpenAction);
        g_variant_builder_add(&actions, "s", notice.actionLabel.utf8_str().data());
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("vantrel"));
    // Arguments in Notify's order: application name, replaces id 0 (a new notification each time),
    // icon, summary, body with markup escaped, actions, hints, and expire timeout -1 (the server's
    // default).
    GVariant* parameters =
        g_variant_new("(susssasa{sv}i)", "Vantrel", 0u, "vantrel", notice.summary.utf8_str().data(),
                      NotificationText::Body(notice.body).utf8_str().data(), &actions, &hints, -1);
    // Owned by the reply callback, which frees it. It holds the state only weakly.
    struct Call
    {
        std::weak_ptr<State> state;
        std::function<void()> action;
        std::function<void()> undelivered;
    };
    g_dbus_connection_call(
        state->connection, ServerName, ServerPath, ServerName, "Notify", parameters, G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, CallTimeoutMs, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            const std::shared_ptr<State> state = call->state.lock();
            // No reply, including a timeout after CallTimeoutMs. Unless the notifier is gone, the
            // server is left alone for QuietAfterFailure, the first failure is printed, and the
            // notice's undelivered callback runs.
            if (!reply)
            {
                if (state && !state->closed)
                {
                    state->quietUntil = NotificationLimit::Clock::now() + QuietAfterFailure;
                    if (!state->failureSaid)
                        std::fprintf(stderr, "Vantrel: no desktop notifications: %s\n", error->message);
                    state->failureSaid = true;
                    if (call->undelivered)
                        call->undelivered();
                }
                g_error_free(error);
                return;
            }
            guint32 id = 0;
            g_variant_get(reply, "(u)", &id);
            g_variant_unref(reply);
            // A notice without an action needs no id kept.
            if (!state || state->closed || !call->action)
                return;
            // At MaxActions, the entry with the smallest id is dropped to make room.
            if (state->actions.size() >= MaxActions)
                state->actions.erase(state->actions.begin());
            state->actions[id] = call->action;
        },
        new Call{state, std::move(notice.action), std::move(notice.undelivered)});
}

void DesktopNotifier::Undelivered(const Notice& notice)
{
    if (notice.undelivered)
        notice.undelivered();
}
