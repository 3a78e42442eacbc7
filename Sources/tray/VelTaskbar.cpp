/*
 * Keeps the program's notification-area icon. Each click pops up a freshly built VelMenuTaskBar,
 * and the fixed menu commands are turned into posted VelEvent events. Volume item ids are bound to
 * OnVolumeItem, and m_volumeItems maps each id to its mount record. StartBlinking runs a short
 * timed sequence that alternates the two icons and always ends on the default one.
 */
#include "VelTaskbar.h"

#include "VelMenuTaskBar.h"
#include "core/MountStruct.h"
#include "core/VelEvent.h"
#include "core/VolumeJobs.h"

#include <wx/utils.h>

#include <memory>

namespace
{
constexpr int BlinkTimerId = 0;
constexpr int BlinkPeriodMs = 300;
// Trace: StartBlinking shows the blinking icon at step 0. The ticks then show blinking, default,
// blinking and default; at step 4 a fifth tick shows default and stops. That is five ticks, about
// 1.5 s.
constexpr int LastBlinkStep = 4;

const wxString Tooltip = "Vantrel";
} // namespace

wxBEGIN_EVENT_TABLE(VelTaskbar, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_UP(VelTaskbar::OnLeftUp)
    EVT_TIMER(BlinkTimerId, VelTaskbar::OnBlinkTick)
    EVT_MENU_RANGE(ConfigurationCommand, WakeOnLanCommand, VelTaskbar::OnMenuCommand)
wxEND_EVENT_TABLE()

VelTaskbar::VelTaskbar(const wxIcon& defaultIcon, const wxIcon& blinkingIcon, const VelListDevice& devices,
                       VelBoxConfiguration& configuration)
    : m_defaultIcon(defaultIcon),
      m_blinkingIcon(blinkingIcon),
      m_blinkTimer(this, BlinkTimerId),
      m_devices(devices),
      m_configuration(configuration),
      m_openInBrowser([](const wxString& address) { wxLaunchDefaultBrowser(address); })
{
    ShowIcon(m_defaultIcon);
}

VelTaskbar::~VelTaskbar()
{
    m_blinkTimer.Stop();
    RemoveIcon();
}

void VelTaskbar::ShowIcon(const wxIcon& icon)
{
    // Compares addresses, not pictures: only the member m_blinkingIcon counts as blinking.
    m_showsBlinkingIcon = &icon == &m_blinkingIcon;
    // An icon that failed to load leaves the tray showing whatever icon was set before.
    if (icon.IsOk())
        SetIcon(icon, Tooltip);
}

wxMenu* VelTaskbar::CreatePopupMenu()
{
    return new VelMenuTaskBar(*this);
}

// The toolkit shows the menu of a right click itself (through
// CreatePopupMenu); a left click is shown here the same way.
void VelTaskbar::OnLeftUp(wxTaskBarIconEvent&)
{
    std::unique_ptr<wxMenu> menu(CreatePopupMenu());
    // The unique_ptr deletes the menu once PopupMenu returns, and the menu's destructor drops its
    // volume bindings.
    PopupMenu(menu.get());
}

void VelTaskbar::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ConfigurationCommand: VelEvent::ShowConfiguration().Post(); break;
    case PreferencesCommand: VelEvent::ShowPreferences().Post(); break;
    case QuitCommand: VelEvent::QuitRequest().Post(); break;
    case WakeOnLanCommand: VelEvent::ShowWakeOnLan().Post(); break;
    }
}

void VelTaskbar::BindVolumeItem(int id, std::unique_ptr<MountStruct> record)
{
    // Unbinding first keeps a reused id from gaining a second handler, which would post two events
    // for one click.
    UnbindVolumeItem(id);
    m_volumeItems[id] = std::move(record);
    Bind(wxEVT_MENU, &VelTaskbar::OnVolumeItem, this, id);
}

void VelTaskbar::UnbindVolumeItem(int id)
{
    // Only an id that had a record was bound, so erase's count guards the Unbind.
    if (m_volumeItems.erase(id) != 0)
        Unbind(wxEVT_MENU, &VelTaskbar::OnVolumeItem, this, id);
}

// Mounts and opens the volume, or only opens it when it is mounted already.
void VelTaskbar::OnVolumeItem(wxCommandEvent& event)
{
    const auto found = m_volumeItems.find(event.GetId());
    // An id unbound in the meantime finds no record and is ignored.
    if (found == m_volumeItems.end())
        return;
    const MountStruct& volume = *found->second;
    if (VolumeJobs::IsMounted(volume.Ip, volume.Device, volume.Share))
        VelEvent::VolumeMounted(volume.Share, volume.Device, volume.OpenAfter).Post();
    else
        VelEvent::MountRequest(volume.Share, volume.Device, volume.OpenAfter).Post();
}

void VelTaskbar::StartBlinking(wxCommandEvent&)
{
    // Devices reported while a sequence runs neither restart nor prolong it.
    if (m_blinkTimer.IsRunning())
        return;
    ShowIcon(m_blinkingIcon);
    m_blinkStep = 0;
    m_blinkTimer.Start(BlinkPeriodMs);
}

void VelTaskbar::OnBlinkTick(wxTimerEvent&)
{
    if (m_blinkStep == LastBlinkStep)
    {
        ShowIcon(m_defaultIcon);
        m_blinkTimer.Stop();
        return;
    }
    ShowIcon(m_blinkStep % 2 ? m_defaultIcon : m_blinkingIcon);
    ++m_blinkStep;
}
