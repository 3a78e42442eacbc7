#pragma once

#include <wx/string.h>

#include <chrono>

// Whether a mounted volume, or its device, still answers: each check runs on
// a worker of its own, with a time limit, and reports with a VelEvent, so
// that the user-interface thread never waits on a volume's path or on the
// network. Checks are made on a hint only (a resume, a network change, a
// withdrawn announcement, a call that timed out, the user choosing a volume
// that was unavailable), never on a timer: a storage device that is asked
// for nothing may let its disks sleep.
class VolumeChecks
{
public:
    // How long a call on a volume's path, or a connection to a device's
    // SMB port, may take before it counts as unanswered.
    static constexpr std::chrono::milliseconds Limit{2000};
    static constexpr int SmbPort = 445;

    // Reads the volume's folder (through its link, for a user-space mount)
    // in the folder helper: VolumeChecked, answered or not. False when the
    // thread was refused.
    static bool StartPathCheck(const wxString& device, const wxString& share, const wxString& mac);
    // Connects to the device's SMB port: DeviceProbed, answered or not.
    // False when the thread was refused.
    static bool StartProbe(const wxString& mac, const wxString& ip);
};
