#pragma once

class VelDevice;
class VelListDevice;
class wxMenu;

// The device-record bound of the tray benchmarks: 256 devices of 8 volumes
// each, and a plain menu of the entries the tray menu shows for them.
namespace LargeDeviceList
{
constexpr int Devices = 256;
constexpr int SharesPerDevice = 8;

// Device `i`: "Device i", its own address and MAC, volumes "Volume 0".."7".
VelDevice* NewDevice(int i);
// A device's volumes listed anew, as after a share-list refresh.
void FillShares(VelDevice& device);
void AddDevices(VelListDevice& devices, int count);
// The same entries as the tray menu for `Devices` devices, with no bindings
// and no records.
wxMenu* PlainMenu();
} // namespace LargeDeviceList
