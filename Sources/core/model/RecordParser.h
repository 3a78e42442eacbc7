#pragma once

#include <wx/string.h>

#include <array>
#include <vector>

// The fields a device reports about itself, by slot: 0 NAME (model),
// 1 VERSION, 2 TYPE, 3 WINS, 4 DNS, 5 GTWY, 6 MASK, 7 IP, 8 DHCP, 9 MAC.
// Slots 10 to 14 are never written.
using RecordSlots = std::array<wxString, 15>;

enum RecordSlot
{
    SlotName = 0,
    SlotVersion = 1,
    SlotType = 2,
    SlotWins = 3,
    SlotDns = 4,
    SlotGateway = 5,
    SlotMask = 6,
    SlotIp = 7,
    SlotDhcp = 8,
    SlotMac = 9,
};

// Parsers of the two texts in which devices describe themselves: the TXT
// record of a DNS-SD announcement and the answer to a LOOK request.
// AnnouncedDevice makes a checked record of the slots.
class RecordParser
{
public:
    // `items` are the TXT record's items as the device sent them, each
    // "KEY=value" (an item without "=" is all key).
    static void ParseTxtItems(const std::vector<wxString>& items, RecordSlots& slots);

    // `text` is a LOOK answer: "CONF/MAC/DHCP/IP/MASK/GATEWAY/DNS/WINS".
    static void ParseLookReply(const wxString& text, RecordSlots& slots);
};
