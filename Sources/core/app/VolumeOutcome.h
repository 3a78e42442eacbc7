#pragma once

#include "core/model/MountFailure.h"

#include <wx/string.h>

// How a mount or an unmount of a volume ended, as the dispatcher learns it;
// for the command line's waiting calls and the desktop notifications.
struct VolumeOutcome
{
    enum class Kind
    {
        Mounted,
        MountFailed,
        Unmounted,
        UnmountFailed,
    };

    Kind kind = Kind::Mounted;
    wxString mac;        // the volume's device
    wxString deviceName;
    wxString share;
    MountFailure reason = MountFailureUnknown; // MountFailed
    bool automatic = false;                    // a mount the program started by itself
};
