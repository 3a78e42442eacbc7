#pragma once

// Why a mount failed, as far as the mount method can tell; carried as the id
// of the MountFailed event. The numbers are part of that event's contract.
enum MountFailure
{
    MountFailureUnknown = 0,
    MountFailureUnreachable = 1,    // the device does not answer
    MountFailureAccountRefused = 2, // the device refused the account
    MountFailureShareMissing = 3,   // the device has no such volume
};
