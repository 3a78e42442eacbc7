#pragma once

#include "core/launch/ExitStatus.h"

#include <string>

// The D-Bus error names that carry the command line's failures from the
// running program to the command line, one per exit status.
class CommandErrors
{
public:
    static std::string NameOf(ExitStatus status);
    // ExitFailure for a name that is not one of ours.
    static ExitStatus StatusOf(const std::string& name);
};
