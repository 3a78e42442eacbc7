#pragma once

#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;

// What the launcher answers by itself when the program already runs, so
// that the commonest calls do not load the toolkit: a start from the
// desktop (the running program shows its window) and a listing. Anything
// else, and any of these that fails, is handed to the program itself, which
// does it in full (the same calls are harmless to repeat). Uses GIO only.
class QuickLaunch
{
public:
    enum class Request
    {
        None,     // the program's to do
        Activate, // a plain start: show the running program's window
        List,
        ListJson,
    };

    // The request `arguments` (without the program's name) make, if the
    // launcher can answer it; `loginStart` for a start by the session at
    // login, which must show nothing.
    static Request RequestOf(const std::vector<std::string>& arguments, bool loginStart);
    // Answers the request from the running program; false when it is the
    // program's to do after all (no session bus, no program, a failure).
    static bool Answer(Request request);

private:
    static bool Activate(GDBusConnection* connection);
    static bool List(GDBusConnection* connection, bool json);
};
