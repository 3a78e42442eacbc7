#include "ui/tray/VolumeItems.h"

#include "ui/tray/TrayMenuOwner.h"
#include "core/volumes/MountStruct.h"
#include "core/model/VelDevice.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include <memory>

namespace
{
// What a volume item asks for: the guest account, opening once mounted.
std::unique_ptr<MountStruct> VolumeRecord(const VelDevice& device, const wxString& share)
{
    auto record = std::make_unique<MountStruct>();
    record->Share = share;
    record->Device = device.DeviceName;
    record->Ip = device.Network.ip;
    record->Mac = device.MacAddress;
    record->OpenAfter = true;
    return record;
}
} // namespace

int VolumeItems::Append(wxMenu& menu, const VelDevice& device, TrayMenuOwner& owner, int nextId, const wxString& indent)
{
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
    {
        const wxString& share = node->GetData()->ShareName;
        // Still chosen as before: choosing it says at once that its device
        // cannot be reached.
        const bool unavailable = node->GetData()->MountState == ShareUnavailable;
        menu.Append(nextId, indent + (unavailable ? wxString::Format(_("%s (unavailable)"), share) : share));
        owner.BindVolumeItem(nextId, VolumeRecord(device, share));
        ++nextId;
    }
    return nextId;
}

void VolumeItems::Unbind(TrayMenuOwner& owner, int first, int end)
{
    for (int id = first; id < end; ++id)
        owner.UnbindVolumeItem(id);
}
