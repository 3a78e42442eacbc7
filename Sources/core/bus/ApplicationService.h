#pragma once

#include "core/command/CommandReply.h"
#include "core/command/CommandRequest.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;

// The program's well-known name on the session bus, org.vantrel.Vantrel,
// and what it answers there: org.freedesktop.Application (Activate,
// ActivateAction), by which a second start or the desktop shows the running
// program, and org.vantrel.Vantrel.Commands, the command line's commands.
//
// The object is exported before the name is asked for, so that a call that
// comes while the program is still starting is held, not lost, and answered
// once the program has attached its handlers. Calls are dispatched in the
// main loop of the thread that claimed the name: the user-interface thread,
// whose main loop is GLib's.
class ApplicationService
{
public:
    // How long asking for the name may take.
    static constexpr int ClaimTimeoutMs = 3000;

    enum class Claim
    {
        Owned,       // this program owns the name now
        Taken,       // another program owns it
        Unavailable, // no session bus, or it did not answer
    };

    using Answer = std::function<void(const CommandReply&)>;
    struct Handlers
    {
        std::function<void()> activate;
        // False for an action the program does not have.
        std::function<bool(const wxString& action)> activateAction;
        std::function<void(const CommandRequest& request, Answer answer)> run;
    };

    ApplicationService();
    ~ApplicationService();

    ApplicationService(const ApplicationService&) = delete;
    ApplicationService& operator=(const ApplicationService&) = delete;

    // Connects, exports the object and asks for the name, waiting at most
    // ClaimTimeoutMs. Call once, before the toolkit starts.
    Claim ClaimName();
    // The connection of a claim (Owned or Taken), for the second start's
    // call; null otherwise.
    GDBusConnection* Connection() const { return m_connection; }

    // From here on calls are handed to `handlers`; calls held until now are
    // handled at once.
    void Attach(Handlers handlers);

    // Leaves the session bus as the program ends: its name, its tray icon
    // and its exported objects go at once. A process ends only once all its
    // threads have, and one the kernel holds in a call on a stalled network
    // mount ends only when the server answers: until then the process's
    // sockets would stay open, and the desktop would see the program still
    // there.
    static void LeaveSessionBus();

private:
    static void OnMethodCall(GDBusConnection* connection, const char* sender, const char* path,
                             const char* interface, const char* method, struct _GVariant* parameters,
                             GDBusMethodInvocation* invocation, void* self);
    void Handle(GDBusMethodInvocation* invocation);
    void HandleApplication(GDBusMethodInvocation* invocation);
    void HandleCommand(GDBusMethodInvocation* invocation);
    void Unexport();

    GDBusConnection* m_connection = nullptr;
    std::vector<unsigned> m_registrations; // one per interface
    Handlers m_handlers;
    bool m_attached = false;
    std::vector<GDBusMethodInvocation*> m_held;
};
