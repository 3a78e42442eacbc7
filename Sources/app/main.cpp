#include "app/EarlyTermination.h"
#include "app/VelApp.h"

#include "core/base/HomeFolder.h"
#include "core/base/Version.h"
#include "core/bus/ApplicationService.h"
#include "core/bus/BusClient.h"
#include "core/command/CommandLine.h"

#include <gdk/gdk.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(VelApp);

namespace
{
using Action = CommandRequest::Action;

// What the command line asks that needs no window: printed, or carried out
// by the running program (whose messages come in the user's language). The
// toolkit is not started: it would want a display.
int RunWithoutWindow(const CommandRequest& request)
{
    switch (request.action)
    {
    case Action::Help: std::fputs(CommandLine::HelpText().utf8_str().data(), stdout); return ExitSuccess;
    case Action::Version: std::puts(VersionLine); return ExitSuccess;
    default: return BusClient::Run(request);
    }
}

// The program has quit: the desktop sees it gone now, even if a thread held
// in a call on a stalled network mount keeps the process from ending yet
// (the process's connections would otherwise stay open with it). The last
// windows' destruction reaches the display server, the session bus is left.
void LeaveTheDesktop()
{
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_flush(display);
    ApplicationService::LeaveSessionBus();
}

// A start: either this program runs (it owns the bus name, or there is no
// bus and the lock file decides), or the one that owns the name is asked to
// show itself and this one ends at once.
int Start(Action mode, int argc, char** argv)
{
    EarlyTermination::Catch();
    auto service = std::make_unique<ApplicationService>();
    switch (service->ClaimName())
    {
    case ApplicationService::Claim::Taken:
        // At login, or for the command line, the program that runs is enough.
        return mode == Action::Start ? BusClient::Activate(service->Connection()) : ExitSuccess;
    case ApplicationService::Claim::Unavailable: service.reset(); break;
    case ApplicationService::Claim::Owned: break;
    }
    auto* app = new VelApp;
    app->SetStart(mode, std::move(service));
    wxApp::SetInstance(app);
    // The toolkit sees no argument of ours.
    int toolkitArgc = argc > 0 ? 1 : 0;
    const int status = wxEntry(toolkitArgc, argv);
    LeaveTheDesktop();
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    HomeFolder::MakeCanonical();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine::Parsed parsed = CommandLine::Parse(arguments);
    if (!parsed.ok())
    {
        std::fprintf(stderr, "Vantrel: %s\nTry 'Vantrel --help'.\n", parsed.error.utf8_str().data());
        return ExitUsage;
    }
    Action action = parsed.request.action;
    // The GNOME session names the programs it starts at login this way, the
    // autostart entry by its argument.
    if (action == Action::Start && std::getenv("DESKTOP_AUTOSTART_ID"))
        action = Action::LoginStart;
    if (parsed.request.IsStart())
        return Start(action, argc, argv);
    return RunWithoutWindow(parsed.request);
}
