#include "core/model/VelListDevice.h"

#include "core/base/MacAddress.h"
#include "core/model/ListSearch.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(VelListDeviceBase);

VelListDevice::VelListDevice()
{
    DeleteContents(true);
}

VelDevice* VelListDevice::FindByMac(const wxString& mac) const
{
    // Records carry the one written form; a MAC address from elsewhere (the
    // command line, an event) may be spelt another way.
    const wxString wanted = MacAddress::Normalised(mac);
    return FindFirst(*this, [&](const VelDevice& device) { return device.MacAddress == wanted; });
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
