#include "core/discovery/VelLOOKDevice.h"

std::optional<VelLOOKDevice> VelLOOKDevice::FromAnswer(const wxString& answer)
{
    const std::optional<AnnouncedDevice> record = AnnouncedDevice::FromLookAnswer(answer);
    if (!record)
        return std::nullopt;
    VelLOOKDevice device;
    device.Record = *record;
    device.Name = record->network.ip;
    return device;
}

std::optional<VelLOOKDevice> VelLOOKDevice::FromEvent(const VelEvent& event)
{
    if (event.Kind != LegacyDeviceFound)
        return std::nullopt;
    VelLOOKDevice device;
    device.Record = event.Record;
    device.Name = event.Detail;
    return device;
}

VelEvent VelLOOKDevice::FoundEvent() const
{
    return VelEvent::LegacyDeviceFound(Name, Record);
}

VelEvent VelLOOKDevice::LostEvent() const
{
    return VelEvent::LegacyDeviceLost(Record.mac, Name);
}
