// The command line's service as any program on the session bus meets it:
// called directly, not through the command line's client, whose own checks
// a caller can leave out. Runs on the private session bus of its ctest
// entry (unit-bus-service, under dbus-run-session); elsewhere it is skipped.
#include "core/bus/ApplicationService.h"
#include "core/bus/CommandErrors.h"
#include "core/command/CommandLine.h"
#include "core/launch/ApplicationAddress.h"

#include "support/BusConnection.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
struct CallResult
{
    bool done = false;
    std::string error; // the D-Bus error's name; empty when answered
};

// A call from a connection of the test's own, while the service's side is
// handled in the same main loop. Ends with the call's own time-out at worst.
std::string Call(GDBusConnection* caller, const char* method, GVariant* parameters)
{
    CallResult result;
    g_dbus_connection_call(
        caller, ApplicationAddress::BusName, ApplicationAddress::ObjectPath, ApplicationAddress::CommandsInterface,
        method, parameters, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer data) {
            auto& result = *static_cast<CallResult*>(data);
            GError* error = nullptr;
            if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), async, &error))
            {
                g_variant_unref(reply);
            }
            else
            {
                gchar* name = g_dbus_error_get_remote_error(error);
                result.error = name ? name : error->message;
                g_free(name);
                g_error_free(error);
            }
            result.done = true;
        },
        &result);
    for (int turn = 0; !result.done && turn < 10000; ++turn)
        g_main_context_iteration(nullptr, TRUE);
    return result.done ? result.error : "no answer";
}
} // namespace

TEST(ApplicationServiceBus, RefusesEmptyOverlongAndControlNamesItself)
{
    ApplicationService service;
    if (service.ClaimName() != ApplicationService::Claim::Owned)
    {
        // The ctest entry made for this test has a bus: there, no name is a failure.
        ASSERT_EQ(std::getenv("VANTREL_TEST_SESSION_BUS"), nullptr) << "the private session bus gave no name";
        GTEST_SKIP() << "no session bus of the test's own";
    }
    std::vector<CommandRequest> ran;
    ApplicationService::Handlers handlers;
    handlers.run = [&ran](const CommandRequest& request, ApplicationService::Answer answer) {
        ran.push_back(request);
        answer(CommandReply{ExitSuccess, "done\n", {}});
    };
    service.Attach(handlers);
    GDBusConnection* caller = NewSessionConnection();
    ASSERT_NE(caller, nullptr);

    const std::string longest(CommandLine::MaxNameLength, 'a');
    const std::string tooLong(CommandLine::MaxNameLength + 1, 'a');
    struct Case
    {
        const char* method;
        std::string device;
        std::string volume; // unused by the commands that name a device only
        bool refused;
    } const cases[] = {
        {"Mount", "", "Docs", true},
        {"Mount", "Office", "", true},
        {"Unmount", tooLong, "Docs", true},
        {"Open", "Office", tooLong, true},
        {"Mount", "Off\x1b[2Jice", "Docs", true},
        {"Unmount", "Office", "Do\ncs", true},
        {"Open", "Office", "Do\u009b" "cs", true},
        {"Mount", "Office", "Docs\x7f", true},
        {"Wake", "", "", true},
        {"Wake", "Off\tice", "", true},
        {"Wake", tooLong, "", true},
        {"ConfirmAddress", "", "", true},
        {"ConfirmAddress", "Off\x1b[2Jice", "", true},
        {"DeclineAddress", tooLong, "", true},
        {"DeclineAddress", "Off\nice", "", true},
        // What the client sends passes, to the longest name.
        {"Mount", "Büro ☃", "Docs", false},
        {"Open", longest, longest, false},
        {"Wake", "02:10:20:00:5b:02", "", false},
        {"ConfirmAddress", "Büro ☃", "", false},
        {"DeclineAddress", longest, "", false},
    };
    using Action = CommandRequest::Action;
    const std::map<std::string, Action> actions = {
        {"Mount", Action::Mount},
        {"Unmount", Action::Unmount},
        {"Open", Action::Open},
        {"Wake", Action::Wake},
        {"ConfirmAddress", Action::ConfirmAddress},
        {"DeclineAddress", Action::DeclineAddress},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.method) + " [" + test.device + "] [" + test.volume + "]");
        const Action action = actions.at(test.method);
        const bool deviceOnly = action != Action::Mount && action != Action::Unmount && action != Action::Open;
        GVariant* parameters = deviceOnly ? g_variant_new("(s)", test.device.c_str())
                                    : g_variant_new("(ss)", test.device.c_str(), test.volume.c_str());
        const size_t ranBefore = ran.size();
        const std::string error = Call(caller, test.method, parameters);
        if (test.refused)
        {
            EXPECT_EQ(error, CommandErrors::NameOf(ExitUsage));
            EXPECT_EQ(ran.size(), ranBefore) << "a refused name reached the commands";
            continue;
        }
        EXPECT_EQ(error, "");
        ASSERT_EQ(ran.size(), ranBefore + 1);
        EXPECT_EQ(ran.back().device, wxString::FromUTF8(test.device));
        EXPECT_EQ(ran.back().action, action);
        EXPECT_EQ(ran.back().volume, deviceOnly ? wxString() : wxString::FromUTF8(test.volume));
    }
    g_object_unref(caller);
}
