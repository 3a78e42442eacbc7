#pragma once

#include "core/launch/ExitStatus.h"

#include <wx/string.h>

// The running program's answer to a command of the command line.
struct CommandReply
{
    ExitStatus status = ExitSuccess;
    wxString output;  // for standard output
    wxString message; // for standard error (translated)
};
