#pragma once

#include "core/engine/AddressQuestion.h"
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
// a mounted volume gone out of reach and back again (with the same action),
// and whether a device announced from a new address is the user's (with an
// action that says it is).
class DesktopNotices
{
public:
    // Shows a translated text in a window of the program's own.
    using ShowMessage = std::function<void(const wxString& text)>;

    // Both belong to the application and outlive this object. A question
    // no notification server shows goes to `showMessage` (nowhere when
    // empty).
    DesktopNotices(DesktopNotifier& notifier, const VelListDevice& devices, ShowMessage showMessage = {});

    // Devices found before the icon was decided are told then, if no tray
    // shows it.
    void SetIconShown(bool shown);
    void ProgramRuns();
    // A new device, while the blinking preference is on.
    void DeviceFound(const wxString& mac);
    void VolumeEnded(const VolumeOutcome& outcome);
    // Its action posts AddressAnswered: the device is at the new address.
    void AskAboutAddress(const AddressQuestion& question);

private:
    static wxString Why(MountFailure reason);
    static std::function<void()> OpenAction(const VolumeOutcome& outcome);

    DesktopNotifier& m_notifier;
    const VelListDevice& m_devices;
    ShowMessage m_showMessage;
    std::optional<bool> m_iconShown;
    std::vector<wxString> m_foundBeforeDecided; // MAC addresses
    static constexpr size_t MaxFoundBeforeDecided = 16;
};
