/*
 * Owns the program's presence on the session bus. ClaimName connects, registers each interface
 * from the introspection text at the object path, and only then asks for the well-known name
 * without queueing. If the name is not granted it unregisters again. Until Attach supplies
 * handlers, incoming calls are parked in m_held. Attach replays them, and the destructor answers
 * any still parked with an error. Handle routes by interface. Application methods reach activate
 * or activateAction. Command methods become a CommandRequest whose names are checked before it
 * goes to the run handler, together with a callback that answers through a shared WaitingCall.
 */
#include "core/bus/ApplicationService.h"

#include "core/bus/CommandErrors.h"
#include "core/command/CommandLine.h"
#include "core/launch/ApplicationAddress.h"
#include "core/launch/SessionBus.h"

#include <gio/gio.h>

#include <cstdio>
#include <cstring>

namespace
{
// The bus checks each call's argument signature against this text before OnMethodCall sees it.
// That is why the handlers below read their parameters without checking their types.
const char* const Introspection = R"(<node>
  <interface name='org.freedesktop.Application'>
    <method name='Activate'><arg type='a{sv}' name='platform_data' direction='in'/></method>
    <method name='Open'>
      <arg type='as' name='uris' direction='in'/><arg type='a{sv}' name='platform_data' direction='in'/>
    </method>
    <method name='ActivateAction'>
      <arg type='s' name='action_name' direction='in'/><arg type='av' name='parameter' direction='in'/>
      <arg type='a{sv}' name='platform_data' direction='in'/>
    </method>
  </interface>
  <interface name='org.vantrel.Vantrel.Commands'>
    <method name='List'><arg type='b' name='json' direction='in'/><arg type='s' name='output' direction='out'/></method>
    <method name='Mount'>
      <arg type='s' name='device' direction='in'/><arg type='s' name='volume' direction='in'/>
      <arg type='s' name='output' direction='out'/>
    </method>
    <method name='Unmount'>
      <arg type='s' name='device' direction='in'/><arg type='s' name='volume' direction='in'/>
      <arg type='s' name='output' direction='out'/>
    </method>
    <method name='Open'>
      <arg type='s' name='device' direction='in'/><arg type='s' name='volume' direction='in'/>
      <arg type='s' name='output' direction='out'/>
    </method>
    <method name='Wake'><arg type='s' name='device' direction='in'/><arg type='s' name='output' direction='out'/></method>
    <method name='ConfirmAddress'>
      <arg type='s' name='device' direction='in'/><arg type='s' name='output' direction='out'/>
    </method>
    <method name='DeclineAddress'>
      <arg type='s' name='device' direction='in'/><arg type='s' name='output' direction='out'/>
    </method>
  </interface>
</node>)";

GDBusNodeInfo* Node()
{
    // Parsed on the first call and kept for the rest of the program.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(Introspection, nullptr);
    return node;
}

// The commands that name a device (and a volume, for some). The bus checks
// the signature against the introspection data before a call comes here.
struct CommandMethod
{
    const char* name;
    CommandRequest::Action action;
    bool takesVolume;
};

const CommandMethod* MethodNamed(const char* name)
{
    using Action = CommandRequest::Action;
    // List is not here: it takes a boolean instead of a device name and is handled on its own in
    // HandleCommand.
    static const CommandMethod methods[] = {
        {"Mount", Action::Mount, true},
        {"Unmount", Action::Unmount, true},
        {"Open", Action::Open, true},
        {"Wake", Action::Wake, false},
        {"ConfirmAddress", Action::ConfirmAddress, false},
        {"DeclineAddress", Action::DeclineAddress, false},
    };
    for (const CommandMethod& method : methods)
    {
        if (std::strcmp(method.name, name) == 0)
            return &method;
    }
    return nullptr;
}

// A null text becomes an empty string.
wxString FromUtf8(const char* text)
{
    return wxString::FromUTF8(text ? text : "");
}

// The invocation of a command that waits for its answer. Dropped without an
// answer (the program quits first), it answers with a failure, so that no
// caller waits for its time-out.
class WaitingCall
{
public:
    explicit WaitingCall(GDBusMethodInvocation* invocation) : m_invocation(invocation) {}
    ~WaitingCall()
    {
        // m_invocation is null once Answer has run, so the error goes out only for a call that was
        // never answered. This happens when the last copy of the answer callback is dropped.
        if (m_invocation)
            g_dbus_method_invocation_return_dbus_error(m_invocation, CommandErrors::NameOf(ExitFailure).c_str(),
                                                       "Vantrel quit before the command was done.");
    }
    WaitingCall(const WaitingCall&) = delete;
    WaitingCall& operator=(const WaitingCall&) = delete;

    void Answer(const CommandReply& reply)
    {
        if (!m_invocation)
            return;
        // Cleared before replying, so a second Answer or the destructor leaves the invocation
        // alone.
        GDBusMethodInvocation* invocation = m_invocation;
        m_invocation = nullptr;
        // Success returns the output as a single string. Every other status becomes the D-Bus
        // error name from CommandErrors, with the reply's message.
        if (reply.status == ExitSuccess)
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", reply.output.utf8_str().data()));
        else
            g_dbus_method_invocation_return_dbus_error(invocation, CommandErrors::NameOf(reply.status).c_str(),
                                                       reply.message.utf8_str().data());
    }

private:
    GDBusMethodInvocation* m_invocation;
};
} // namespace

ApplicationService::ApplicationService() = default;

ApplicationService::~ApplicationService()
{
    // Calls still parked because Attach never came are answered here, so no caller waits for its
    // time-out.
    for (GDBusMethodInvocation* invocation : m_held)
        g_dbus_method_invocation_return_dbus_error(invocation, CommandErrors::NameOf(ExitFailure).c_str(),
                                                   "Vantrel quit while it was starting.");
    Unexport();
    if (m_connection)
        g_object_unref(m_connection);
}

ApplicationService::Claim ApplicationService::ClaimName()
{
    // Without a configured session bus, no connection is tried.
    if (!SessionBus::IsConfigured())
        return Claim::Unavailable;
    GError* error = nullptr;
    m_connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!m_connection)
    {
        std::fprintf(stderr, "Vantrel: the session bus cannot be reached: %s\n", error->message);
        g_error_free(error);
        return Claim::Unavailable;
    }
    // Only method calls are handled; the interfaces have no properties to get or set.
    static const GDBusInterfaceVTable table = {&ApplicationService::OnMethodCall, nullptr, nullptr, {}};
    // The interface array ends with a null entry. An interface whose registration returns 0 is
    // simply not recorded.
    for (int index = 0; Node()->interfaces[index]; ++index)
    {
        GDBusInterfaceInfo* interface = Node()->interfaces[index];
        const unsigned id = g_dbus_connection_register_object(m_connection, ApplicationAddress::ObjectPath, interface,
                                                              &table, this, nullptr, nullptr);
        if (id != 0)
            m_registrations.push_back(id);
    }
    // The objects are already exported at this point, so a call that arrives between the grant of
    // the name and Attach is parked, not lost. The do-not-queue flag makes a taken name answer at
    // once instead of waiting in line.
    GVariant* result = g_dbus_connection_call_sync(
        m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", ApplicationAddress::BusName, 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, ClaimTimeoutMs, nullptr, &error);
    // On failure or time-out the objects are withdrawn, but the connection is kept.
    if (!result)
    {
        std::fprintf(stderr, "Vantrel: the session bus did not give the name %s: %s\n", ApplicationAddress::BusName,
                     error->message);
        g_error_free(error);
        Unexport();
        return Claim::Unavailable;
    }
    guint32 answer = 0;
    g_variant_get(result, "(u)", &answer);
    g_variant_unref(result);
    // 1: primary owner; 4: already the owner.
    if (answer == 1 || answer == 4)
        return Claim::Owned;
    // The name belongs to another process: this one stops answering, but keeps its connection for
    // the second start's call.
    Unexport();
    return Claim::Taken;
}

void ApplicationService::Unexport()
{
    // After clear, a second Unexport (from the destructor) unregisters nothing.
    for (unsigned id : m_registrations)
        g_dbus_connection_unregister_object(m_connection, id);
    m_registrations.clear();
}

void ApplicationService::Attach(Handlers handlers)
{
    m_handlers = std::move(handlers);
    m_attached = true;
    // m_attached is already true, so a call that arrives while the parked ones are handled goes
    // straight to Handle, not back into m_held.
    std::vector<GDBusMethodInvocation*> held;
    held.swap(m_held);
    for (GDBusMethodInvocation* invocation : held)
        Handle(invocation);
}

void ApplicationService::OnMethodCall(GDBusConnection*, const char*, const char*, const char*, const char*,
                                      GVariant*, GDBusMethodInvocation* invocation, void* self)
{
    auto& service = *static_cast<ApplicationService*>(self);
    // A parked invocation stays unanswered until Attach or the destructor.
    if (!service.m_attached)
    {
        service.m_held.push_back(invocation);
        return;
    }
    service.Handle(invocation);
}

void ApplicationService::Handle(GDBusMethodInvocation* invocation)
{
    const char* interface = g_dbus_method_invocation_get_interface_name(invocation);
    // Only two interfaces are registered, so anything that is not Commands is
    // org.freedesktop.Application.
    if (std::strcmp(interface, ApplicationAddress::CommandsInterface) == 0)
        HandleCommand(invocation);
    else
        HandleApplication(invocation);
}

void ApplicationService::HandleApplication(GDBusMethodInvocation* invocation)
{
    const char* method = g_dbus_method_invocation_get_method_name(invocation);
    if (std::strcmp(method, "ActivateAction") == 0)
    {
        const char* action = nullptr;
        g_variant_get_child(g_dbus_method_invocation_get_parameters(invocation), 0, "&s", &action);
        // A missing handler and an unknown action both answer InvalidArgs, not success.
        if (!m_handlers.activateAction || !m_handlers.activateAction(FromUtf8(action)))
        {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                       "No such action.");
            return;
        }
    }
    else if (m_handlers.activate)
    {
        // Activate, and Open, which has nothing to open but the window.
        m_handlers.activate();
    }
    // Activate and Open answer with an empty reply even when no activate handler is set.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

void ApplicationService::HandleCommand(GDBusMethodInvocation* invocation)
{
    using Action = CommandRequest::Action;
    const char* method = g_dbus_method_invocation_get_method_name(invocation);
    GVariant* parameters = g_dbus_method_invocation_get_parameters(invocation);
    CommandRequest request;
    // List carries only the JSON flag; there is no name to check.
    if (std::strcmp(method, "List") == 0)
    {
        gboolean json = FALSE;
        g_variant_get(parameters, "(b)", &json);
        request.action = Action::List;
        request.json = json;
    }
    else
    {
        const CommandMethod* command = MethodNamed(method);
        if (!command)
        {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       "No such command.");
            return;
        }
        const char* device = nullptr;
        // Starts as "" so that, for a method without a volume, the request's volume is empty
        // rather than built from a null pointer.
        const char* volume = "";
        if (command->takesVolume)
            g_variant_get(parameters, "(&s&s)", &device, &volume);
        else
            g_variant_get(parameters, "(&s)", &device);
        request.action = command->action;
        request.device = FromUtf8(device);
        request.volume = FromUtf8(volume);
        // The volume is checked only for methods that take one.
        const bool namesGood = CommandLine::IsAcceptableName(request.device) &&
                               (!command->takesVolume || CommandLine::IsAcceptableName(request.volume));
        if (!namesGood)
        {
            g_dbus_method_invocation_return_dbus_error(invocation, CommandErrors::NameOf(ExitUsage).c_str(),
                                                       "Not a device or volume name.");
            return;
        }
    }
    // Shared so that every copy of the answer callback keeps the invocation alive. It is answered
    // by the first reply, or with an error when the last copy goes.
    auto call = std::make_shared<WaitingCall>(invocation);
    if (!m_handlers.run)
    {
        // Without a run handler the call is answered at once with a failure.
        call->Answer(CommandReply{ExitFailure, {}, "Vantrel cannot carry out commands."});
        return;
    }
    m_handlers.run(request, [call](const CommandReply& reply) { call->Answer(reply); });
}

void ApplicationService::LeaveSessionBus()
{
    if (!SessionBus::IsConfigured())
        return;
    // g_bus_get_sync returns the shared session connection, the one the name was claimed on, so
    // closing it drops the name and the exported objects together.
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!connection)
        return;
    // What was sent last (a reply, a release) goes out before the close.
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    // Drops only the reference this call took.
    g_object_unref(connection);
}
