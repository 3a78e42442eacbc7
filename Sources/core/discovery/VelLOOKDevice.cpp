/*
 * Builds VelLOOKDevice values from a LOOK answer or from a found event, and turns them into found
 * and lost events. FromEvent puts the event's address in both fields, so NamedAnotherAddress() is
 * false for such a device.
 */
#include "core/discovery/VelLOOKDevice.h"

#include "core/base/AddressText.h"

std::optional<VelLOOKDevice> VelLOOKDevice::FromAnswer(const wxString& answer, const wxString& sender)
{
    const std::optional<AnnouncedDevice> record = AnnouncedDevice::FromLookAnswer(answer);
    const wxString from = AddressText::CanonicalIPv4(sender);
    if (!record || from.empty())
        return std::nullopt;
    VelLOOKDevice device;
    device.Record = *record;
    // This must be read before the next line overwrites the IP address with the sender's.
    device.AnsweredIp = record->network.ip;
    device.Record.network.ip = from;
    device.Name = from;
    return device;
}

std::optional<VelLOOKDevice> VelLOOKDevice::FromEvent(const VelEvent& event)
{
    if (event.Kind != LegacyDeviceFound)
        return std::nullopt;
    VelLOOKDevice device;
    device.Record = event.Record;
    device.Name = event.Detail;
    device.AnsweredIp = event.Record.network.ip;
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
