/*
 * Carries a command-line request to the running program over the session bus and turns the answer
 * into output and an exit status. Run checks that a session bus is configured and connects to it.
 * If no process owns the program's bus name, it starts this same executable in the background and
 * polls until the name is owned. Show then goes through Activate and the other actions through
 * CallCommand. Each bus failure passes through Failed, which prints one line on standard error,
 * frees the GError and picks the exit status; every call blocks with a time-out.
 */
#include "core/bus/BusClient.h"

#include "core/bus/CommandErrors.h"
#include "core/launch/ApplicationAddress.h"
#include "core/launch/ProgramCall.h"
#include "core/launch/SessionBus.h"
#include "core/launch/TerminalText.h"

#include <gio/gio.h>
#include <wx/intl.h>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace
{
using Action = CommandRequest::Action;

// Also bounds each NameHasOwner query that HasOwner makes.
constexpr int ActivateTimeoutMs = 5000;
// WaitForOwner sleeps this long between queries, so with StartTimeoutMs at 15000 it asks at most
// 150 times; the time each query itself takes is not counted.
constexpr int PollMs = 100;

// Longer than the program's own waits for the command, so that its answer,
// not ours, says why a command took too long.
int CallTimeoutMs(Action action)
{
    switch (action)
    {
    case Action::List: return 40000;
    case Action::Wake:
    case Action::ConfirmAddress:
    case Action::DeclineAddress: return 10000;
    default: return 150000;
    }
}

// One line, whatever the message holds: the program's messages name devices,
// whose names come from the network.
void PrintFailure(const wxString& message)
{
    std::fprintf(stderr, "Vantrel: %s\n", TerminalText::Line(message.utf8_string()).c_str());
}

// A failure from the bus: the program's own error, or the bus's.
ExitStatus Failed(GError* error)
{
    // Stays ExitNotRunning for a local failure such as an unreachable bus. A remote error name is
    // mapped by CommandErrors, and a name not in its table gives ExitFailure.
    ExitStatus status = ExitNotRunning;
    if (g_dbus_error_is_remote_error(error))
    {
        gchar* name = g_dbus_error_get_remote_error(error);
        status = CommandErrors::StatusOf(name ? name : "");
        g_free(name);
        // Removes the D-Bus error-name prefix that GDBus puts in front of the message, so only the
        // program's own text is printed.
        g_dbus_error_strip_remote_error(error);
    }
    // A call that ran out of time counts as a plain failure, whatever the mapping above chose.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
        status = ExitFailure;
    PrintFailure(wxString::FromUTF8(error->message));
    g_error_free(error);
    return status;
}
} // namespace

ExitStatus BusClient::Activate(GDBusConnection* connection)
{
    GError* error = nullptr;
    GVariant* result = ProgramCall::Activate(connection, ActivateTimeoutMs, &error);
    if (!result)
        return Failed(error);
    g_variant_unref(result);
    return ExitSuccess;
}

ExitStatus BusClient::Run(const CommandRequest& request)
{
    // Checked first so that g_bus_get_sync below never falls back to autolaunching a bus.
    if (!SessionBus::IsConfigured())
    {
        PrintFailure(_("no session bus: the command line reaches Vantrel over it."));
        return ExitNotRunning;
    }
    GError* error = nullptr;
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!connection)
        return Failed(error);
    ExitStatus status = ExitSuccess;
    // Short-circuit: an owned name skips the start, and the wait runs only if the spawn succeeded.
    // A failed spawn has already printed its own error before this message.
    if (!HasOwner(connection) && !(StartInBackground() && WaitForOwner(connection)))
    {
        PrintFailure(_("Vantrel does not run and could not be started."));
        status = ExitNotRunning;
    }
    else
    {
        // Show needs no command interface: it only asks the owner to present its window.
        status = request.action == Action::Show ? Activate(connection) : CallCommand(connection, request);
    }
    g_object_unref(connection);
    return status;
}

bool BusClient::HasOwner(GDBusConnection* connection)
{
    GVariant* result = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "NameHasOwner",
                                                   g_variant_new("(s)", ApplicationAddress::BusName),
                                                   G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, ActivateTimeoutMs,
                                                   nullptr, nullptr);
    // A failed query leaves no GError to read and counts as no owner, so Run then tries to start
    // the program.
    if (!result)
        return false;
    gboolean owned = FALSE;
    g_variant_get(result, "(b)", &owned);
    g_variant_unref(result);
    return owned;
}

// The program itself, in a session of its own, detached from the terminal:
// it keeps running after the command line has ended.
bool BusClient::StartInBackground()
{
    // The path of the running executable, so the background program is this same binary.
    gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
    if (!executable)
        return false;
    gchar* arguments[] = {executable, const_cast<gchar*>("--background"), nullptr};
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                G_SPAWN_STDERR_TO_DEV_NULL);
    GError* error = nullptr;
    const bool started = g_spawn_async(
        nullptr, arguments, nullptr, flags, [](gpointer) { setsid(); }, nullptr, nullptr, &error);
    if (!started)
    {
        PrintFailure(wxString::FromUTF8(error->message));
        g_error_free(error);
    }
    g_free(executable);
    return started;
}

bool BusClient::WaitForOwner(GDBusConnection* connection)
{
    for (int waited = 0; waited < StartTimeoutMs; waited += PollMs)
    {
        if (HasOwner(connection))
            return true;
        g_usleep(PollMs * 1000);
    }
    return false;
}

ExitStatus BusClient::CallCommand(GDBusConnection* connection, const CommandRequest& request)
{
    const char* method = "List";
    GVariant* parameters = nullptr;
    // UTF-8 copies are held in locals so the pointers given to g_variant_new stay valid for the
    // call.
    const std::string device = request.device.utf8_string();
    const std::string volume = request.volume.utf8_string();
    switch (request.action)
    {
    case Action::List: parameters = g_variant_new("(b)", gboolean(request.json)); break;
    case Action::Wake:
    case Action::ConfirmAddress:
    case Action::DeclineAddress:
        method = request.action == Action::Wake             ? "Wake"
                 : request.action == Action::ConfirmAddress ? "ConfirmAddress"
                                                            : "DeclineAddress";
        parameters = g_variant_new("(s)", device.c_str());
        break;
    default:
        // Mount, Unmount and Open each send the device and the volume; for example, --mount
        // Office/Docs sends Mount("Office", "Docs").
        method = request.action == Action::Mount ? "Mount" : request.action == Action::Unmount ? "Unmount" : "Open";
        parameters = g_variant_new("(ss)", device.c_str(), volume.c_str());
        break;
    }
    GError* error = nullptr;
    GVariant* result = ProgramCall::Call(connection, ApplicationAddress::CommandsInterface, method, parameters,
                                         G_VARIANT_TYPE("(s)"), CallTimeoutMs(request.action), &error);
    if (!result)
        return Failed(error);
    const char* output = nullptr;
    // &s borrows the string from the variant, so it must be printed before the unref below frees
    // it.
    g_variant_get(result, "(&s)", &output);
    std::fputs(TerminalText::Lines(output).c_str(), stdout);
    g_variant_unref(result);
    return ExitSuccess;
}
