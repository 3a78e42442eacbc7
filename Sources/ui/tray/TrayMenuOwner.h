#pragma once

#include <wx/string.h>

#include <memory>

class MountStruct;
class VelListDevice;
class VelMenuTaskBar;
class VolumeJobs;

// What the tray menu and its device submenus ask of the icon that shows
// them: the devices they list, the bindings of their volume items, and the
// places their entries lead to.
class TrayMenuOwner
{
public:
    // The tray menu's fixed commands, which the owner carries out.
    enum Command
    {
        ConfigurationCommand = 400,
        PreferencesCommand = 401,
        QuitCommand = 402,
        WakeOnLanCommand = 403,
    };
    // The first id of the volume items of a tray menu.
    static constexpr int FirstVolumeId = 10000;

    // The application's device list.
    virtual const VelListDevice& Devices() const = 0;

    // A menu's volume item `id` mounts and opens the volume of `record`, or
    // opens it when it is mounted; the binding owns the record until it is
    // removed. The menus remove their bindings when they go.
    virtual void BindVolumeItem(int id, std::unique_ptr<MountStruct> record) = 0;
    virtual void UnbindVolumeItem(int id) = 0;

    // Shows the volumes of the device with this MAC address in the
    // configuration window.
    virtual void ShowVolumesOf(const wxString& mac) const = 0;
    // Opens a web address in the desktop's browser.
    virtual void OpenInBrowser(const wxString& address) const = 0;
    // Mounts and opens volumes, and opens folders and locations.
    virtual const VolumeJobs& Volumes() const = 0;

    // Every tray menu tells its owner it exists while it lives: a new menu's
    // volume items take the ids of an older one still alive, which keeps its
    // items but loses their bindings.
    virtual void MenuBuilt(VelMenuTaskBar& menu) = 0;
    virtual void MenuGone(VelMenuTaskBar& menu) = 0;

protected:
    ~TrayMenuOwner() = default;
};
