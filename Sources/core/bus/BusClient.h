#pragma once

#include "core/command/CommandRequest.h"
#include "core/launch/ExitStatus.h"

typedef struct _GDBusConnection GDBusConnection;

// The other side of ApplicationService: a second start asking the running
// program to show itself, and the command line's commands, which start the
// program in the background first when none runs. These calls wait (with
// time-outs): they run in a process that has no window of its own.
class BusClient
{
public:
    // How long a program started in the background may take to own its name.
    static constexpr int StartTimeoutMs = 15000;

    // Asks the program that owns the name to show its configuration window.
    static ExitStatus Activate(GDBusConnection* connection);
    // Carries out a command of the command line: prints its output on
    // standard output, or its failure on standard error.
    static ExitStatus Run(const CommandRequest& request);

private:
    static bool HasOwner(GDBusConnection* connection);
    static bool StartInBackground();
    static bool WaitForOwner(GDBusConnection* connection);
    static ExitStatus CallCommand(GDBusConnection* connection, const CommandRequest& request);
};
