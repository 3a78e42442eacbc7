#pragma once

#include "core/model/VelShare.h"

#include <wx/string.h>

#include <utility>
#include <vector>

class VelDevice;
class VelListShare;

// When a mounted volume counts as unavailable, and what becomes of it. A
// volume is unavailable (ShareUnavailable) while it is mounted but its
// device is gone (its announcement withdrawn, its SMB port closed) or a call
// on its path did not answer in time. It stays mounted in the record's eyes:
// it is mounted again at the same folder when its device is announced again,
// or shown mounted again when its path answers; only the user's unmount
// ends it.
class VolumeAvailability
{
public:
    // The device cannot be reached: each of its mounted volumes becomes
    // unavailable. The names of those that did.
    static std::vector<wxString> DeviceLost(VelDevice& device);
    // A call on the volume's path did not answer: unavailable when it was
    // mounted. True when it changed.
    static bool PathLost(VelShare& share);
    // A call on the volume's path answered: an unavailable volume is
    // mounted again. True when it changed.
    static bool PathAnswered(VelShare& share);
    // The device's unavailable volumes, to mount again now that it is back.
    static std::vector<wxString> ToMountAgain(const VelDevice& device);
    static bool HasUnavailable(const VelDevice& device);
    // Volumes that are mounted, or were until their device went: what a
    // gone device's record is kept for, and what a probe checks.
    static bool HasMounted(const VelDevice& device);
    // A share list read again keeps what the old one knew and the mount
    // table cannot: a mount under way, a volume unavailable. Taken from the
    // old list before it is cleared, given to each share of the new one.
    using States = std::vector<std::pair<wxString, ShareMountState>>;
    static States Transient(const VelListShare& old);
    static void CarryOver(const States& known, VelShare& fresh);
};
