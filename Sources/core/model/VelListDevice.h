#pragma once

#include "core/model/VelDevice.h"

#include <wx/list.h>

WX_DECLARE_LIST(VelDevice, VelListDeviceBase);

// Every device the program knows, in the order they were announced. The
// list owns its records; it is used on the user-interface thread only.
// Records are found by MAC address only: two devices may share a name.
class VelListDevice : public VelListDeviceBase
{
public:
    VelListDevice();

    VelDevice* FindByMac(const wxString& mac) const;
    bool HasMac(const wxString& mac) const;
    void RemoveByMac(const wxString& mac);
    wxString IpForMac(const wxString& mac) const;
    wxString NameForMac(const wxString& mac) const;
};
