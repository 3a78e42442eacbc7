#pragma once

#include "core/volumes/VolumeJobs.h"
#include "ui/tray/TrayMenuOwner.h"

#include <wx/bmpbndl.h>
#include <wx/taskbar.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class MountStruct;
class StatusNotifierIcon;
class StatusNotifierWatch;
class VelListDevice;
class VelMenuTaskBar;
class XErrorTrap;

// The program's icon in the notification area: opens the tray menu on a
// click, turns its commands into application events, carries out its volume
// items, and blinks briefly when a device appears.
//
// Where the desktop runs a StatusNotifierWatcher, the icon is a
// StatusNotifierItem instead of the toolkit's tray icon, and follows the
// watcher as it comes and goes. Which one to show is decided once the
// session bus has answered (or has not within IconDecisionMs): a toolkit
// icon shown at once and torn down a moment later, when the watcher
// answers, races the X11 tray embedding it. The host reads that item's menu before any
// click, so the menu is kept built and exported, and built anew when what it
// shows changes.
class VelTaskbar : public wxTaskBarIcon, public TrayMenuOwner
{
public:
    // Shows the volumes of the device with this MAC address in the
    // configuration window (which the tray does not know).
    using ShowDeviceVolumes = std::function<void(const wxString& mac)>;

    using WebBrowser = std::function<void(const wxString& address)>;

    // `devices` belongs to the application and outlives the icon; `places`
    // are where the volume items find the system's files and programs;
    // `webBrowser` opens the devices' web pages.
    VelTaskbar(const wxBitmapBundle& defaultIcon, const wxBitmapBundle& blinkingIcon, const VelListDevice& devices,
               ShowDeviceVolumes showDeviceVolumes, const SystemPlaces& places, WebBrowser webBrowser);
    ~VelTaskbar() override;

    // DeviceListChanged handler: one blink sequence, not prolonged by
    // devices reported while it runs.
    void StartBlinking(wxCommandEvent& event);
    bool IsBlinking() const { return m_blinkTimer.IsRunning(); }
    int BlinkStep() const { return m_blinkStep; }
    bool ShowsBlinkingIcon() const { return m_showsBlinkingIcon; }
    const wxTimer& BlinkTimer() const { return m_blinkTimer; }

    // The menus' view of the icon.
    void BindVolumeItem(int id, std::unique_ptr<MountStruct> record) override;
    void UnbindVolumeItem(int id) override;
    size_t VolumeItemCount() const { return m_volumeItems.size(); }
    const VelListDevice& Devices() const override { return m_devices; }
    void ShowVolumesOf(const wxString& mac) const override { m_showDeviceVolumes(mac); }
    void OpenInBrowser(const wxString& address) const override { m_openInBrowser(address); }
    const VolumeJobs& Volumes() const override { return m_volumes; }

    // A new tray menu, as a click on the icon shows it.
    wxMenu* NewMenu() { return CreatePopupMenu(); }

    // The device list or a device's share list may have changed: the
    // exported menu is built anew if what it shows is different, once for
    // all the changes of one turn of the main loop, and at most every
    // MinExportIntervalMs while changes keep coming (a flood of
    // announcements).
    void DevicesMayHaveChanged();
    static constexpr int MinExportIntervalMs = 300;
    static constexpr int IconDecisionMs = 1500;
    // How long X errors are ignored after the toolkit's icon is torn down.
    static constexpr int TeardownGraceMs = 2000;
    bool HasExportPending() const { return m_exportPending; }
    // Whether the icon is a StatusNotifierItem, the menu it exports, and how
    // many menus it has exported (for the tests and benchmarks).
    bool IsStatusNotifierItem() const { return m_statusNotifier != nullptr; }
    bool IsIconDecided() const { return m_iconDecided; }
    // Told, once the icon is decided and each time that changes, whether a
    // tray shows the icon at all (a StatusNotifier host, or an X11 tray).
    void SetShownReport(std::function<void(bool shown)> report) { m_shownReport = std::move(report); }
    // How many times the toolkit's icon was put up (blinking only changes
    // its picture).
    int ToolkitIconsPutUp() const { return m_toolkitIconsPutUp; }
    const wxMenu* ExportedMenu() const { return m_exportedMenu.get(); }
    int ExportCount() const { return m_exportCount; }

    void MenuBuilt(VelMenuTaskBar& menu) override;
    void MenuGone(VelMenuTaskBar& menu) override;
    size_t LiveMenuCount() const { return m_liveMenus.size(); }

protected:
    wxMenu* CreatePopupMenu() override;

private:
    void OnLeftDown(wxTaskBarIconEvent& event);
    void OnBlinkTick(wxTimerEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnVolumeItem(wxCommandEvent& event);
    void ShowIcon(bool blinking);
    void FollowWatcher(bool present);
    void UseStatusNotifier();
    void UseToolkitIcon();
    void OnIconDecisionTimer(wxTimerEvent& event);
    void RemoveToolkitIcon();
    void OnTeardownGraceOver(wxTimerEvent& event);
    bool ExportedDeviceGone() const;
    void ExportMenu();
    void OnExportTimer(wxTimerEvent& event);
    void DestroyReplacedMenu(wxTimerEvent& event);
    void OnExportedMenuCommand(wxCommandEvent& event);

    int m_blinkStep = 0;
    wxBitmapBundle m_defaultIcon;
    wxBitmapBundle m_blinkingIcon;
    wxTimer m_blinkTimer;
    bool m_showsBlinkingIcon = false;
    bool m_iconDecided = false; // nothing is shown before
    int m_toolkitIconsPutUp = 0;
    wxTimer m_iconDecisionTimer;
    std::unique_ptr<XErrorTrap> m_teardownTrap;
    wxTimer m_teardownGraceTimer;
    const VelListDevice& m_devices;
    ShowDeviceVolumes m_showDeviceVolumes;
    std::function<void(bool shown)> m_shownReport;
    WebBrowser m_openInBrowser;
    VolumeJobs m_volumes;
    std::map<int, std::unique_ptr<MountStruct>> m_volumeItems;
    std::vector<VelMenuTaskBar*> m_liveMenus;

    std::unique_ptr<StatusNotifierIcon> m_statusNotifier;
    std::unique_ptr<wxMenu> m_exportedMenu;
    wxTimer m_exportTimer;
    // The menu the exported one replaced, destroyed in the next turn of the
    // main loop: tearing down a large menu costs about as much as building
    // one, and the two together would hold the interface up twice as long.
    std::unique_ptr<wxMenu> m_replacedMenu;
    wxTimer m_replacedMenuTimer;
    wxString m_exportedContent; // what the exported menu shows
    std::vector<wxString> m_exportedMacs; // the devices it shows
    bool m_exportPending = false;
    int m_exportCount = 0;
    std::chrono::steady_clock::time_point m_lastExport;
    // Declared last, so gone first: no watcher report reaches a
    // half-destroyed icon.
    std::unique_ptr<StatusNotifierWatch> m_watch;

    wxDECLARE_EVENT_TABLE();
};
