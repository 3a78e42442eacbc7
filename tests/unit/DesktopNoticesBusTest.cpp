// The question about a device's new address as a desktop meets it: a
// notification server of the test's own on the private session bus of the
// unit-bus-service entry (elsewhere it is skipped), which invokes the
// notice's action as a desktop does.
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/notices/DesktopNotices.h"
#include "core/notices/DesktopNotifier.h"

#include "support/BusConnection.h"
#include "support/EventSink.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The well-known name a desktop's notification server owns; the first test asserts that its own
// server holds it before any notice is asked, so the notice reaches this server rather than
// another one.
const char* const ServerName = "org.freedesktop.Notifications";
const char* const ServerPath = "/org/freedesktop/Notifications";
// Introspection data for Notify alone, with the argument order of the desktop notification
// standard: application name, replaced id, icon, summary, body, actions, hints and timeout in, the
// notice's id out. OnCall unpacks the arguments in this same order.
const char* const ServerXml = R"(<node><interface name='org.freedesktop.Notifications'>
  <method name='Notify'>
    <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
    <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
    <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>
  </method>
</interface></node>)";

const AddressQuestion Question{"02:10:20:00:5B:02", "<b>Office</b>", "192.0.2.3", "192.0.2.77"};

// What OnCall keeps of one Notify call; `actions` is the flat list the standard defines, each key
// followed by its label, so index 0 is a key and index 1 is its label.
struct Received
{
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
};

// Owns the server's name on a connection of its own while it lives; its
// ids are 1, 2, ... in the order of the notices.
class NotificationServer
{
public:
    // The server opens a session connection of its own, so the name's owner and the emitter of
    // ActionInvoked sit on a connection apart from the one the notices use. If no connection comes
    // back, the server stays unowned and Owned() returns false.
    NotificationServer() : m_connection(NewSessionConnection())
    {
        if (!m_connection)
            return;
        m_node = g_dbus_node_info_new_for_xml(ServerXml, nullptr);
        // Only method calls are handled; property get and set are null because the interface
        // declares no properties.
        static const GDBusInterfaceVTable table = {&NotificationServer::OnCall, nullptr, nullptr, {}};
        // interfaces[0] is the single interface in ServerXml; `this` becomes the `self` that
        // OnCall receives.
        m_registration = g_dbus_connection_register_object(m_connection, ServerPath, m_node->interfaces[0], &table,
                                                           this, nullptr, nullptr);
        // Flag 4 is the bus's do-not-queue flag, so a name already held elsewhere gives a
        // non-owner reply at once instead of a place in the queue; the call waits at most 5000 ms.
        GVariant* reply = g_dbus_connection_call_sync(
            m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", ServerName, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            nullptr);
        if (!reply)
            return;
        guint32 answer = 0;
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
        // A reply of 1 means primary owner; any other answer, like a failed call, leaves m_owned
        // false and makes the first test's assertion fail.
        m_owned = answer == 1;
    }
    ~NotificationServer()
    {
        if (!m_connection)
            return;
        // The object is unregistered before the connection is closed, and the node info it was
        // registered from is freed last.
        g_dbus_connection_unregister_object(m_connection, m_registration);
        g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
        g_object_unref(m_connection);
        g_dbus_node_info_unref(m_node);
    }

    bool Owned() const { return m_owned; }

    // ActionInvoked, to every listener, as a desktop sends it.
    void Invoke(guint32 id, const char* key)
    {
        // A null destination broadcasts the signal, as a desktop does, so any listener matching
        // this path and interface receives it. The flush sends it before the test starts waiting
        // for its effect.
        g_dbus_connection_emit_signal(m_connection, nullptr, ServerPath, ServerName, "ActionInvoked",
                                      g_variant_new("(us)", id, key), nullptr);
        g_dbus_connection_flush_sync(m_connection, nullptr, nullptr);
    }

    // Notices in arrival order; entry i holds the notice whose id is i + 1.
    std::vector<Received> received;

private:
    static void OnCall(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                       GDBusMethodInvocation* invocation, void* self)
    {
        auto& server = *static_cast<NotificationServer*>(self);
        const char* summary = nullptr;
        const char* body = nullptr;
        GVariantIter* actions = nullptr;
        // The "&s" formats borrow strings from `parameters`; they are copied into std::string on
        // the next line, while the call's arguments are still alive. The application name,
        // replaced id, icon, hints and timeout are skipped through nullptr.
        g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", nullptr, nullptr, nullptr, &summary, &body, &actions,
                      nullptr, nullptr);
        Received notice{summary, body, {}};
        const char* action = nullptr;
        // With "&s" the loop borrows each element, and push_back copies it into the vector.
        while (g_variant_iter_loop(actions, "&s", &action))
            notice.actions.push_back(action);
        g_variant_iter_free(actions);
        server.received.push_back(notice);
        // The id returned is the count after the push, so the first notice gets 1, the second 2,
        // and so on, matching the ids Invoke is given.
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(u)", guint32(server.received.size())));
    }

    GDBusConnection* m_connection;
    GDBusNodeInfo* m_node = nullptr;
    unsigned m_registration = 0;
    bool m_owned = false;
};

// Runs the bus's and the application's events until `done`, `seconds` at
// most.
bool RunUntil(const std::function<bool()>& done, double seconds = 10)
{
    // Before each check the lambda drains the default GLib main context without blocking (FALSE),
    // so D-Bus replies and signals get dispatched on this thread.
    return EventSink::WaitUntil(
        [&done] {
            while (g_main_context_iteration(nullptr, FALSE))
            {
            }
            return done();
        },
        seconds);
}

// The variable's presence alone marks a session bus belonging to the test; its value is never
// read.
bool OnPrivateBus()
{
    return std::getenv("VANTREL_TEST_SESSION_BUS") != nullptr;
}
} // namespace

TEST(DesktopNoticesBus, TheQuestionNamesBothAddressesAndItsActionAnswersForTheNewOne)
{
    if (!OnPrivateBus())
        GTEST_SKIP() << "no session bus of the test's own";
    NotificationServer server;
    // Without owning the name, the notice could go to some other server or to none, and `received`
    // would never fill.
    ASSERT_TRUE(server.Owned());
    EventSink sink;
    VelListDevice devices;
    DesktopNotifier notifier;
    std::vector<wxString> messages;
    DesktopNotices notices(notifier, devices, [&messages](const wxString& text) { messages.push_back(text); });
    // The notice reaches the server only while the main context runs, which is why RunUntil waits
    // for it.
    notices.AskAboutAddress(Question);
    ASSERT_TRUE(RunUntil([&server] { return !server.received.empty(); }));
    const Received& notice = server.received[0];
    // The device's name comes from the network: it shows as text, not markup.
    EXPECT_NE(notice.body.find("&lt;b&gt;Office&lt;/b&gt;"), std::string::npos) << notice.body;
    EXPECT_EQ(notice.body.find("<b>"), std::string::npos) << notice.body;
    EXPECT_NE(notice.body.find("192.0.2.3"), std::string::npos) << notice.body;
    EXPECT_NE(notice.body.find("192.0.2.77"), std::string::npos) << notice.body;
    // At least one key and label pair must be offered; actions[0] is the key and actions[1] the
    // label.
    ASSERT_GE(notice.actions.size(), 2u);
    EXPECT_EQ(notice.actions[1], "It Is My Device");

    // A key the notice did not offer answers nothing.
    server.Invoke(1, "dismiss");
    // Nothing reports that an unknown key was ignored, so the test gives it half a second and then
    // checks that no answer came.
    RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(sink.CountOf(AddressAnswered), 0u);
    // Id 1 is the id OnCall returned for this first notice, so the offered key is invoked on the
    // right one.
    server.Invoke(1, notice.actions[0].c_str());
    ASSERT_TRUE(RunUntil([&sink] { return sink.CountOf(AddressAnswered) > 0; }));
    const VelEvent& answer = *sink.Find(AddressAnswered);
    EXPECT_EQ(answer.Text, Question.mac);
    EXPECT_EQ(answer.Detail, Question.newAddress);
    EXPECT_EQ(answer.GetId(), 1);
    // With a server present, the fallback message callback is never called.
    EXPECT_TRUE(messages.empty());
}

// No notification server: the question still reaches the user, with the
// command that answers it.
TEST(DesktopNoticesBus, WithoutAServerTheQuestionGoesToTheMessage)
{
    if (!OnPrivateBus())
        GTEST_SKIP() << "no session bus of the test's own";
    // No NotificationServer is built here, so nothing on the private bus owns the notification
    // name, and the question must arrive through the message callback instead.
    VelListDevice devices;
    DesktopNotifier notifier;
    std::vector<wxString> messages;
    DesktopNotices notices(notifier, devices, [&messages](const wxString& text) { messages.push_back(text); });
    notices.AskAboutAddress(Question);
    ASSERT_TRUE(RunUntil([&messages] { return !messages.empty(); }));
    // The message is plain text, so the name appears exactly as given, unlike the escaped form in
    // a notice body.
    EXPECT_TRUE(messages[0].Contains("<b>Office</b>")) << messages[0];
    EXPECT_TRUE(messages[0].Contains("192.0.2.77")) << messages[0];
    EXPECT_TRUE(messages[0].Contains("--confirm-address 02:10:20:00:5B:02")) << messages[0];
}
