#pragma once

#include "app/VelApp.h"
#include "core/model/VelListDevice.h"

#include <wx/app.h>

// The device the SMB benchmarks drive: the simulated "Guesthouse", whose
// "Public" volume the real smbd serves to guests.
namespace GuestVolume
{
inline const char* const Mac = "02:10:20:00:5b:01";
inline const char* const Location = "smb://192.0.2.2/Public";

inline VelDevice* Device()
{
    return wxGetApp().GetDevices()->FindByMac(Mac);
}

// The volume's mount state, or -1 while it is not listed.
inline int PublicState()
{
    VelDevice* device = Device();
    VelShare* share = device ? device->Shares->FindByName("Public") : nullptr;
    return share ? share->MountState : -1;
}
} // namespace GuestVolume
