#pragma once

#include <wx/string.h>

// What one start of the program asks for: to run (as the user started it,
// at login, or in the background for the command line), to print something
// of its own, or a command for the program that runs.
struct CommandRequest
{
    enum class Action
    {
        Start,      // the user started the program: it shows itself when it can
        LoginStart, // the session started it at login: no window
        Background, // started by the command line: no window, no notice
        Help,
        Version,
        List,
        Mount,
        Unmount,
        Open,
        Wake,
        ConfirmAddress, // a device shown unconfirmed is at the address it is shown at
        DeclineAddress, // ... or it is not
        Show,
    };

    Action action = Action::Start;
    bool json = false;  // List: as a JSON document
    wxString device;    // a device's name or MAC address
    wxString volume;    // Mount, Unmount, Open: the volume's name

    // The actions the running program carries out.
    bool IsRemote() const;
    // The actions that start the program itself.
    bool IsStart() const;
};
