/*
 * Turns a LOOK answer into a VelLOOKDevice through RecordParser's slots, refusing answers without
 * a valid MAC and IPv4 address. It turns the record back into found and lost events, and the found
 * event re-encodes the record as a CONF answer so that FromEvent can parse it again.
 */
#include "discovery/VelLOOKDevice.h"

#include "core/base/AddressText.h"
#include "core/model/RecordParser.h"

namespace
{
wxString AddressOrEmpty(const wxString& text)
{
    return AddressText::IsIPv4(text) ? text : wxString();
}
} // namespace

std::optional<VelLOOKDevice> VelLOOKDevice::FromAnswer(const wxString& answer)
{
    RecordSlots slots;
    RecordParser::ParseLookReply(answer, slots);
    if (!AddressText::IsMac(slots[SlotMac]) || !AddressText::IsIPv4(slots[SlotIp]))
        return std::nullopt;
    VelLOOKDevice device;
    device.MAC = slots[SlotMac];
    // Only the exact text "true" sets DHCP; anything else, including "TRUE", means false.
    device.DHCP = slots[SlotDhcp] == "true";
    device.IP = slots[SlotIp];
    // The answer carries no name, so the IP address validated above serves as one.
    device.Name = device.IP;
    device.Mask = AddressOrEmpty(slots[SlotMask]);
    device.Gateway = AddressOrEmpty(slots[SlotGateway]);
    device.DNS = AddressOrEmpty(slots[SlotDns]);
    device.WINS = AddressOrEmpty(slots[SlotWins]);
    return device;
}

std::optional<VelLOOKDevice> VelLOOKDevice::FromEvent(const VelEvent& event)
{
    if (event.Kind != LegacyDeviceFound)
        return std::nullopt;
    // The event's Name holds the CONF text that FoundEvent wrote, so parsing it through FromAnswer
    // gives the record back.
    return FromAnswer(event.Name);
}

VelEvent VelLOOKDevice::FoundEvent() const
{
    return VelEvent::LegacyDeviceFound(MAC, Name,
                                       wxString::Format("CONF/%s/%s/%s/%s/%s/%s/%s", MAC, DHCP ? "true" : "false", IP,
                                                        Mask, Gateway, DNS, WINS));
}

VelEvent VelLOOKDevice::LostEvent() const
{
    return VelEvent::LegacyDeviceLost(MAC, Name);
}
