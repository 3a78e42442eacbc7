#pragma once

// The command line's exit statuses, one per kind of failure, as --help and
// the manual page list them. The numbers are part of the interface scripts
// rely on.
enum ExitStatus
{
    ExitSuccess = 0,
    ExitFailure = 1,        // anything else went wrong
    ExitUsage = 2,          // the command line itself is wrong
    ExitNotRunning = 3,     // the program could not be reached or started
    ExitUnknownDevice = 4,
    ExitUnknownVolume = 5,
    ExitUnreachable = 6,    // the device does not answer
    ExitAccountRefused = 7, // the device refused the account
    ExitMountFailed = 8,    // the volume could not be mounted or unmounted
};
