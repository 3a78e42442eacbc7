#pragma once

// Where the running program answers on the session bus: the well-known name
// it owns, its object, and the interface of the command line's commands
// (beside org.freedesktop.Application).
struct ApplicationAddress
{
    static constexpr const char* BusName = "org.vantrel.Vantrel";
    static constexpr const char* ObjectPath = "/org/vantrel/Vantrel";
    static constexpr const char* CommandsInterface = "org.vantrel.Vantrel.Commands";
};
