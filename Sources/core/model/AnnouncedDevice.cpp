/*
 * Builds an AnnouncedDevice from the slots RecordParser fills for a TXT record or a LOOK answer.
 * The two sources differ only in which DHCP words count as true, and both end in FromSlots, which
 * checks the MAC and network addresses.
 */
#include "core/model/AnnouncedDevice.h"

#include "core/base/MacAddress.h"

std::optional<AnnouncedDevice> AnnouncedDevice::FromTxtItems(const std::vector<wxString>& items)
{
    RecordSlots slots;
    RecordParser::ParseTxtItems(items, slots);
    // Any other DHCP text, a missing one included, means a static address.
    return FromSlots(slots, slots[SlotDhcp] == "true" || slots[SlotDhcp] == "yes");
}

std::optional<AnnouncedDevice> AnnouncedDevice::FromLookAnswer(const wxString& answer)
{
    RecordSlots slots;
    RecordParser::ParseLookReply(answer, slots);
    return FromSlots(slots, slots[SlotDhcp] == "true");
}

std::optional<AnnouncedDevice> AnnouncedDevice::FromSlots(const RecordSlots& slots, bool dhcp)
{
    AnnouncedDevice device;
    device.mac = slots[SlotMac];
    device.model = slots[SlotName];
    device.version = slots[SlotVersion];
    device.network.dhcp = dhcp;
    device.network.ip = slots[SlotIp];
    device.network.mask = slots[SlotMask];
    device.network.gateway = slots[SlotGateway];
    device.network.dns = slots[SlotDns];
    device.network.wins = slots[SlotWins];
    // All fields are filled first so that CheckAnnounced sees the whole network; either check
    // failing drops the announcement.
    if (!MacAddress::Parse(device.mac) || !device.network.CheckAnnounced())
        return std::nullopt;
    return device;
}
