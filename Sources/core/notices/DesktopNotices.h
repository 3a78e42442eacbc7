#pragma once

#include "core/engine/VolumeOutcome.h"

#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

class DesktopNotifier;
class VelListDevice;

// What the program tells the desktop in notifications, in the user's
// language: that it runs (after a login start with no tray to show it), a
// device found where no icon can blink for it, a volume mounted
// automatically (with an action that opens it), a mount that failed and why,
// a mounted volume gone out of reach and back again (with the same action).
class DesktopNotices
{
public:
    // Both belong to the application and outlive this object.
    DesktopNotices(DesktopNotifier& notifier, const VelListDevice& devices);

    // Devices found before the icon was decided are told then, if no tray
    // shows it.
    void SetIconShown(bool shown);
    void ProgramRuns();
    // A new device, while the blinking preference is on.
    void DeviceFound(const wxString& mac);
    void VolumeEnded(const VolumeOutcome& outcome);

private:
    static wxString Why(MountFailure reason);
    static std::function<void()> OpenAction(const VolumeOutcome& outcome);

    DesktopNotifier& m_notifier;
    const VelListDevice& m_devices;
    std::optional<bool> m_iconShown;
    std::vector<wxString> m_foundBeforeDecided; // MAC addresses
    static constexpr size_t MaxFoundBeforeDecided = 16;
};
