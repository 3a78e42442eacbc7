#include "core/model/VelListDevice.h"

#include "core/model/ListSearch.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(VelListDeviceBase);

VelListDevice::VelListDevice()
{
    DeleteContents(true);
}

VelDevice* VelListDevice::FindByMac(const wxString& mac) const
{
    return FindFirst(*this, [&](const VelDevice& device) { return device.MacAddress == mac; });
}

bool VelListDevice::HasMac(const wxString& mac) const
{
    return FindByMac(mac) != nullptr;
}

void VelListDevice::RemoveByMac(const wxString& mac)
{
    if (VelDevice* device = FindByMac(mac))
        DeleteObject(device);
}

wxString VelListDevice::IpForMac(const wxString& mac) const
{
    const VelDevice* device = FindByMac(mac);
    return device ? device->Network.ip : wxString();
}

wxString VelListDevice::NameForMac(const wxString& mac) const
{
    const VelDevice* device = FindByMac(mac);
    return device ? device->DeviceName : wxString();
}
