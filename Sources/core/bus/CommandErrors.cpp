/*
 * Maps exit statuses to D-Bus error names through one table, searched linearly in both directions.
 * The first entry doubles as the fallback name.
 */
#include "core/bus/CommandErrors.h"

#include <utility>

namespace
{
const std::pair<ExitStatus, const char*> Names[] = {
    {ExitFailure, "org.vantrel.Vantrel.Error.Failed"},
    {ExitUsage, "org.vantrel.Vantrel.Error.InvalidName"},
    {ExitUnknownDevice, "org.vantrel.Vantrel.Error.UnknownDevice"},
    {ExitUnknownVolume, "org.vantrel.Vantrel.Error.UnknownVolume"},
    {ExitUnreachable, "org.vantrel.Vantrel.Error.Unreachable"},
    {ExitAccountRefused, "org.vantrel.Vantrel.Error.AccountRefused"},
    {ExitMountFailed, "org.vantrel.Vantrel.Error.MountFailed"},
};
} // namespace

std::string CommandErrors::NameOf(ExitStatus status)
{
    for (const auto& [known, name] : Names)
    {
        if (known == status)
            return name;
    }
    // A status with no entry, ExitSuccess or ExitNotRunning, gets the first entry's name, which
    // StatusOf maps back to ExitFailure.
    return Names[0].second;
}

ExitStatus CommandErrors::StatusOf(const std::string& name)
{
    for (const auto& [status, known] : Names)
    {
        if (name == known)
            return status;
    }
    return ExitFailure;
}
