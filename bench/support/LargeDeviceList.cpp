/*
 * Builds synthetic devices for the tray-menu benchmarks, each with SharesPerDevice volumes named
 * "Volume N", and a plain wxMenu shaped like the tray menu: one submenu per device, then the
 * tray's fixed commands.
 */
#include "LargeDeviceList.h"

#include "core/model/VelListDevice.h"
#include "ui/tray/VelTaskbar.h"

#include <wx/menu.h>

namespace LargeDeviceList
{
VelDevice* NewDevice(int i)
{
    auto device = new VelDevice;
    device->DeviceName = wxString::Format("Device %d", i);
    device->Network.ip = wxString::Format("10.0.%d.%d", i / 256, i % 256);
    device->MacAddress = wxString::Format("02:00:00:00:%02x:%02x", i / 256, i % 256);
    device->ShareListStatus = ShareListParsed;
    FillShares(*device);
    return device;
}

void FillShares(VelDevice& device)
{
    // Cleared first so that refilling a device leaves only the new volumes.
    device.Shares->Clear();
    for (int share = 0; share < SharesPerDevice; ++share)
    {
        auto record = new VelShare;
        record->ShareName = wxString::Format("Volume %d", share);
        device.Shares->Append(record);
    }
}

void AddDevices(VelListDevice& devices, int count)
{
    for (int i = 0; i < count; ++i)
        devices.Append(NewDevice(i));
}

wxMenu* PlainMenu()
{
    auto menu = new wxMenu;
    // Ids run on across submenus: volume s of device d gets FirstVolumeId + d * SharesPerDevice +
    // s.
    int id = VelTaskbar::FirstVolumeId;
    for (int device = 0; device < Devices; ++device)
    {
        auto submenu = new wxMenu;
        for (int share = 0; share < SharesPerDevice; ++share)
            submenu->Append(id++, wxString::Format("Volume %d", share));
        submenu->AppendSeparator();
        // Every submenu's web-access item uses the same id, 1.
        submenu->Append(1, wxString::FromUTF8("Web Access…"));
        menu->AppendSubMenu(submenu, wxString::Format("Device %d", device));
    }
    menu->AppendSeparator();
    menu->Append(VelTaskbar::WakeOnLanCommand, wxString::FromUTF8("Wake Up a Device…"));
    menu->Append(VelTaskbar::ConfigurationCommand, wxString::FromUTF8("Configuration Window…"));
    menu->AppendSeparator();
    menu->Append(VelTaskbar::PreferencesCommand, wxString::FromUTF8("Preferences…"));
    menu->Append(VelTaskbar::QuitCommand, "Quit Vantrel");
    return menu;
}
} // namespace LargeDeviceList
