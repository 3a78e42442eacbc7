#include "ui/tray/VelTaskbar.h"

#include "ui/tray/StatusNotifierIcon.h"
#include "ui/tray/StatusNotifierWatch.h"
#include "ui/tray/VelMenuTaskBar.h"
#include "ui/tray/XErrorTrap.h"
#include "core/model/IconNames.h"
#include "core/base/InstallPaths.h"
#include "core/volumes/MountStruct.h"
#include "core/model/TrayMenuContent.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/volumes/OpenOrMount.h"


#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace
{
constexpr int BlinkTimerId = 0;
constexpr int ExportTimerId = 1;
constexpr int ReplacedMenuTimerId = 2;
constexpr int IconDecisionTimerId = 3;
constexpr int TeardownGraceTimerId = 4;
constexpr int BlinkPeriodMs = 300;
constexpr int LastBlinkStep = 4;

const wxString Tooltip = "Vantrel";

wxString StatusNotifierIconName(bool blinking)
{
    return blinking ? IconNames::TrayBlinking : IconNames::TrayDefault;
}

// The toolkit's icon is an X11 tray icon (XEmbed): on a Wayland display no
// tray can embed it, and GTK complains when it is put up there.
bool ToolkitIconCanShow()
{
    return wxGetDisplayInfo().type == wxDisplayX11;
}
} // namespace

wxBEGIN_EVENT_TABLE(VelTaskbar, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_DOWN(VelTaskbar::OnLeftDown)
    EVT_TIMER(BlinkTimerId, VelTaskbar::OnBlinkTick)
    EVT_TIMER(ExportTimerId, VelTaskbar::OnExportTimer)
    EVT_TIMER(ReplacedMenuTimerId, VelTaskbar::DestroyReplacedMenu)
    EVT_TIMER(IconDecisionTimerId, VelTaskbar::OnIconDecisionTimer)
    EVT_TIMER(TeardownGraceTimerId, VelTaskbar::OnTeardownGraceOver)
    EVT_MENU_RANGE(ConfigurationCommand, WakeOnLanCommand, VelTaskbar::OnMenuCommand)
    EVT_MENU_RANGE(FirstVolumeId, std::numeric_limits<int>::max(), VelTaskbar::OnVolumeItem)
wxEND_EVENT_TABLE()

VelTaskbar::VelTaskbar(const wxBitmapBundle& defaultIcon, const wxBitmapBundle& blinkingIcon,
                       const VelListDevice& devices, ShowDeviceVolumes showDeviceVolumes, const SystemPlaces& places,
                       WebBrowser webBrowser)
    : m_defaultIcon(defaultIcon),
      m_blinkingIcon(blinkingIcon),
      m_blinkTimer(this, BlinkTimerId),
      m_iconDecisionTimer(this, IconDecisionTimerId),
      m_teardownGraceTimer(this, TeardownGraceTimerId),
      m_devices(devices),
      m_showDeviceVolumes(std::move(showDeviceVolumes)),
      m_openInBrowser(std::move(webBrowser)),
      m_volumes(places),
      m_exportTimer(this, ExportTimerId),
      m_replacedMenuTimer(this, ReplacedMenuTimerId)
{
    m_iconDecisionTimer.StartOnce(IconDecisionMs);
    m_watch = std::make_unique<StatusNotifierWatch>([this](bool present) { FollowWatcher(present); });
}

VelTaskbar::~VelTaskbar()
{
    m_watch.reset();
    m_blinkTimer.Stop();
    m_exportTimer.Stop();
    m_replacedMenuTimer.Stop();
    m_iconDecisionTimer.Stop();
    m_teardownGraceTimer.Stop();
    m_statusNotifier.reset();
    m_exportedMenu.reset();
    m_replacedMenu.reset();
    RemoveToolkitIcon();
}

void VelTaskbar::ShowIcon(bool blinking)
{
    m_showsBlinkingIcon = blinking;
    if (m_statusNotifier)
    {
        m_statusNotifier->SetIcon(StatusNotifierIconName(blinking));
        return;
    }
    const wxBitmapBundle& icon = blinking ? m_blinkingIcon : m_defaultIcon;
    if (!m_iconDecided || !icon.IsOk() || !ToolkitIconCanShow())
        return;
    if (!IsIconInstalled())
        ++m_toolkitIconsPutUp;
    SetIcon(icon, Tooltip);
}

// The bus's first answer decides the icon; a watcher found later takes over
// from the toolkit's icon, which comes back when the watcher goes. A watcher
// that took the name over from another one knows nothing of the item yet.
void VelTaskbar::FollowWatcher(bool present)
{
    m_iconDecisionTimer.Stop();
    if (!present)
        UseToolkitIcon();
    else if (m_statusNotifier)
        m_statusNotifier->Register();
    else
        UseStatusNotifier();
}

// A bus that keeps the program waiting leaves it with the toolkit's icon
// until the watcher shows up.
void VelTaskbar::OnIconDecisionTimer(wxTimerEvent&)
{
    UseToolkitIcon();
}

void VelTaskbar::UseStatusNotifier()
{
    m_iconDecided = true;
    RemoveToolkitIcon();
    m_statusNotifier = std::make_unique<StatusNotifierIcon>(InstallPaths::StatusIconsFolder(),
                                                            StatusNotifierIconName(m_showsBlinkingIcon), Tooltip);
    m_exportedContent.clear();
    ExportMenu();
    if (m_shownReport)
        m_shownReport(true);
}

// The program goes on without any icon when the display has no tray either,
// and says why nothing shows.
void VelTaskbar::UseToolkitIcon()
{
    if (m_iconDecided && !m_statusNotifier)
        return;
    m_iconDecided = true;
    if (m_statusNotifier)
    {
        m_exportTimer.Stop();
        m_exportPending = false;
        m_statusNotifier.reset();
        m_exportedMenu.reset();
        m_replacedMenu.reset();
        m_exportedMacs.clear();
    }
    ShowIcon(m_showsBlinkingIcon);
    const bool shown = IsAvailable();
    if (!shown)
        std::fputs("Vantrel: no system tray on this display; the tray icon cannot be shown\n", stderr);
    if (m_shownReport)
        m_shownReport(shown);
}

// The icon's X window may be gone at the tray's end already: the errors
// about it are trapped for a while, until GTK's requests on their way have
// been answered.
void VelTaskbar::RemoveToolkitIcon()
{
    if (!IsIconInstalled())
        return;
    if (!m_teardownTrap)
        m_teardownTrap = std::make_unique<XErrorTrap>();
    RemoveIcon();
    m_teardownGraceTimer.StartOnce(TeardownGraceMs);
}

void VelTaskbar::OnTeardownGraceOver(wxTimerEvent&)
{
    m_teardownTrap.reset();
}

// Events queued before the call are handled before the export. A device
// that went leaves the exported menu at once: any peer on the session bus
// can click the entries the host was given.
void VelTaskbar::DevicesMayHaveChanged()
{
    if (m_statusNotifier && ExportedDeviceGone())
    {
        m_exportTimer.Stop();
        ExportMenu();
        return;
    }
    if (!m_statusNotifier || m_exportPending)
        return;
    m_exportPending = true;
    using std::chrono::milliseconds;
    const auto sinceLast = std::chrono::steady_clock::now() - m_lastExport;
    if (sinceLast < milliseconds(MinExportIntervalMs))
        m_exportTimer.StartOnce(MinExportIntervalMs - std::chrono::duration_cast<milliseconds>(sinceLast).count());
    else
        CallAfter(&VelTaskbar::ExportMenu);
}

bool VelTaskbar::ExportedDeviceGone() const
{
    return std::any_of(m_exportedMacs.begin(), m_exportedMacs.end(),
                       [this](const wxString& mac) { return !m_devices.HasMac(mac); });
}

void VelTaskbar::OnExportTimer(wxTimerEvent&)
{
    ExportMenu();
}

// The new menu is exported before the old one is destroyed, so that the host
// never sees an empty menu; the old one's volume items lose their bindings
// as the new one is built, and its items their clicks as the new one is
// exported.
void VelTaskbar::ExportMenu()
{
    m_exportPending = false;
    if (!m_statusNotifier)
        return;
    const wxString content = TrayMenuContent::Of(m_devices);
    if (m_exportedMenu && content == m_exportedContent)
        return;
    std::unique_ptr<wxMenu> menu(CreatePopupMenu());
    // The menu is never popped up from a window: commands its items and
    // submenus leave unhandled come here, as they do from a popup.
    menu->Bind(wxEVT_MENU, &VelTaskbar::OnExportedMenuCommand, this);
    m_statusNotifier->SetMenu(*menu);
    // A timer, not a queued call: the queue is emptied within this turn.
    m_replacedMenu = std::move(m_exportedMenu);
    if (m_replacedMenu)
        m_replacedMenuTimer.StartOnce(1);
    m_exportedMenu = std::move(menu);
    m_exportedContent = content;
    m_exportedMacs.clear();
    for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
        m_exportedMacs.push_back(node->GetData()->MacAddress);
    m_lastExport = std::chrono::steady_clock::now();
    ++m_exportCount;
}

void VelTaskbar::DestroyReplacedMenu(wxTimerEvent&)
{
    m_replacedMenu.reset();
}

// Bound to the exported menu itself, so called before the menu's own table:
// what this icon does not handle goes on to the menu.
void VelTaskbar::OnExportedMenuCommand(wxCommandEvent& event)
{
    if (!ProcessEventLocally(event))
        event.Skip();
}

wxMenu* VelTaskbar::CreatePopupMenu()
{
    return new VelMenuTaskBar(*this);
}

void VelTaskbar::MenuBuilt(VelMenuTaskBar& menu)
{
    for (VelMenuTaskBar* older : m_liveMenus)
        older->ReleaseVolumeItems();
    m_liveMenus.push_back(&menu);
}

void VelTaskbar::MenuGone(VelMenuTaskBar& menu)
{
    m_liveMenus.erase(std::remove(m_liveMenus.begin(), m_liveMenus.end(), &menu), m_liveMenus.end());
}

// The toolkit shows the menu of a right click itself (through
// CreatePopupMenu); a left click is shown here the same way. GTK reports a
// left click on a tray icon as a press only (its "activate"): no release
// ever comes.
void VelTaskbar::OnLeftDown(wxTaskBarIconEvent&)
{
    std::unique_ptr<wxMenu> menu(CreatePopupMenu());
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

// A binding is the record kept under its id: the volume handler takes every
// id from FirstVolumeId up and looks its record up. One handler for all
// keeps binding and unbinding the thousands of items of a large menu cheap,
// where an event-table entry per item made each one a search of the table.
void VelTaskbar::BindVolumeItem(int id, std::unique_ptr<MountStruct> record)
{
    m_volumeItems[id] = std::move(record);
}

void VelTaskbar::UnbindVolumeItem(int id)
{
    m_volumeItems.erase(id);
}

// Mounts and opens the volume, or only opens it when it is mounted already.
void VelTaskbar::OnVolumeItem(wxCommandEvent& event)
{
    const auto found = m_volumeItems.find(event.GetId());
    if (found == m_volumeItems.end())
    {
        event.Skip();
        return;
    }
    const MountStruct& volume = *found->second;
    OpenOrMount::Post(m_volumes, volume.Ip, volume.Device, volume.Share, volume.Mac, volume.OpenAfter);
}

void VelTaskbar::StartBlinking(wxCommandEvent&)
{
    if (m_blinkTimer.IsRunning())
        return;
    ShowIcon(true);
    m_blinkStep = 0;
    m_blinkTimer.Start(BlinkPeriodMs);
}

void VelTaskbar::OnBlinkTick(wxTimerEvent&)
{
    if (m_blinkStep == LastBlinkStep)
    {
        ShowIcon(false);
        m_blinkTimer.Stop();
        return;
    }
    ShowIcon(m_blinkStep % 2 == 0);
    ++m_blinkStep;
}
