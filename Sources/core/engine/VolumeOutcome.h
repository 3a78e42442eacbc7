#pragma once

#include "core/model/MountFailure.h"

#include <wx/string.h>

// How a mount or an unmount of a volume ended, or how a mounted volume went
// out of reach and came back, as the dispatcher learns it; for the command
// line's waiting calls and the desktop notifications.
struct VolumeOutcome
{
    enum class Kind
    {
        Mounted,
        MountFailed,
        Unmounted,
        UnmountFailed,
        // A mounted volume whose device or path stopped answering.
        Unavailable,
        // An unavailable volume that answers again, or that was mounted
        // again at its folder once its device was back.
        Available,
    };

    Kind kind = Kind::Mounted;
    wxString mac;        // the volume's device
    wxString deviceName;
    wxString share;
    MountFailure reason = MountFailureUnknown; // MountFailed
    bool automatic = false;                    // a mount the program started by itself
};
