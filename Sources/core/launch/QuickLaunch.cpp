/*
 * Decides from the raw arguments whether the launcher can answer by itself, then makes one short
 * session-bus call to the running program: Activate for a plain start, or the commands interface's
 * List for a listing. Every failure returns false, so main goes on to start the full program. A
 * connection is opened and released for each answer.
 */
#include "core/launch/QuickLaunch.h"

#include "core/launch/ApplicationAddress.h"
#include "core/launch/ProgramCall.h"
#include "core/launch/SessionBus.h"
#include "core/launch/TerminalText.h"

#include <gio/gio.h>

#include <cstdio>

namespace
{
// Short: a program that does not answer at once is left to the full
// program, whose waits are the documented ones.
constexpr int CallTimeoutMs = 2000;
} // namespace

QuickLaunch::Request QuickLaunch::RequestOf(const std::vector<std::string>& arguments, bool loginStart)
{
    // A desktop start with no arguments shows the window; a login start must show nothing, so it
    // is left to the program.
    if (arguments.empty())
        return loginStart ? Request::None : Request::Activate;
    if (arguments == std::vector<std::string>{"--list"})
        return Request::List;
    // Only these exact argument lists qualify; "--json" alone or any extra argument goes to the
    // program.
    if (arguments == std::vector<std::string>{"--list", "--json"} ||
        arguments == std::vector<std::string>{"--json", "--list"})
        return Request::ListJson;
    return Request::None;
}

bool QuickLaunch::Answer(Request request)
{
    if (request == Request::None || !SessionBus::IsConfigured())
        return false;
    // The error is not kept: a failed connection only hands the request on.
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!connection)
        return false;
    const bool answered = request == Request::Activate ? Activate(connection)
                                                       : List(connection, request == Request::ListJson);
    // Released whatever the call's outcome.
    g_object_unref(connection);
    return answered;
}

bool QuickLaunch::Activate(GDBusConnection* connection)
{
    // Only whether the call failed matters, not why, so no error is asked for.
    GVariant* result = ProgramCall::Activate(connection, CallTimeoutMs, nullptr);
    if (!result)
        return false;
    g_variant_unref(result);
    return true;
}

bool QuickLaunch::List(GDBusConnection* connection, bool json)
{
    GVariant* result = ProgramCall::Call(connection, ApplicationAddress::CommandsInterface, "List",
                                         g_variant_new("(b)", gboolean(json)), G_VARIANT_TYPE("(s)"), CallTimeoutMs,
                                         nullptr);
    if (!result)
        return false;
    const char* output = nullptr;
    // "&s" borrows the string from the reply, so it is printed before the reply is unreferenced.
    g_variant_get(result, "(&s)", &output);
    // The program's output can hold names from the network; Lines drops their controls but keeps
    // the line ends and tabs of the layout.
    std::fputs(TerminalText::Lines(output).c_str(), stdout);
    g_variant_unref(result);
    return true;
}
