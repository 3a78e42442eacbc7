/*
 * Checks the two parsers that fill a RecordSlots array from device announcements. ParseTxtItems
 * reads KEY=value TXT items. ParseLookReply reads a slash-separated CONF reply. Both write MAC
 * addresses in one colon-separated, uppercase form. Every case starts from an empty RecordSlots,
 * and ExpectSlots checks each slot.
 */
#include "core/model/RecordParser.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
using Expected = std::map<int, wxString>;

struct ParseCase
{
    const char* label;
    wxString text;
    Expected slots;
};

struct TxtCase
{
    const char* label;
    std::vector<wxString> items;
    Expected slots;
};

// Walks every slot, not just the expected ones, so a slot that the parser filled but the case did
// not name fails because it is compared with an empty string.
void ExpectSlots(const RecordSlots& slots, const Expected& expected)
{
    for (size_t slot = 0; slot < slots.size(); ++slot)
    {
        const auto found = expected.find(static_cast<int>(slot));
        EXPECT_EQ(found == expected.end() ? wxString() : found->second, slots[slot]) << "slot " << slot;
    }
}
} // namespace

TEST(RecordParser, TxtRecordCases)
{
    const TxtCase cases[] = {
        {"three items with a hyphenated MAC",
         {"NAME=SK mini", "MAC=02-10-20-11-22-33", "DHCP=true"},
         {{SlotName, "SK mini"}, {SlotMac, "02:10:20:11:22:33"}, {SlotDhcp, "true"}}},
        {"every key",
         {"NAME=Torvik Duo", "VERSION=2.1", "TYPE=nas", "WINS=10.0.0.5", "DNS=10.0.0.2", "GTWY=10.0.0.1",
          "MASK=255.255.255.0", "IP=10.0.0.20", "DHCP=no", "MAC=00:11:22:33:44:55"},
         {{SlotName, "Torvik Duo"}, {SlotVersion, "2.1"}, {SlotType, "nas"}, {SlotWins, "10.0.0.5"},
          {SlotDns, "10.0.0.2"}, {SlotGateway, "10.0.0.1"}, {SlotMask, "255.255.255.0"}, {SlotIp, "10.0.0.20"},
          {SlotDhcp, "no"}, {SlotMac, "00:11:22:33:44:55"}}},
        {"one empty item", {""}, {}},
        {"no item at all", {}, {}},
        {"item without equals sign", {"NAME", "IP=1.2.3.4"}, {{SlotIp, "1.2.3.4"}}},
        {"value holding an equals sign", {"NAME=a=b"}, {{SlotName, "a=b"}}},
        {"empty value", {"IP=", "DNS=8.8.8.8"}, {{SlotDns, "8.8.8.8"}}},
        {"MAC already with colons, in the one written form", {"MAC=aa:bb:cc:dd:ee:ff"}, {{SlotMac, "AA:BB:CC:DD:EE:FF"}}},
        {"keys are case sensitive", {"name=x", "Mac=1", "IP=1.1.1.1"}, {{SlotIp, "1.1.1.1"}}},
        {"unknown keys ignored", {"COLOR=blue", "NAME=SK"}, {{SlotName, "SK"}}},
        {"a repeated key keeps the last value", {"IP=1.1.1.1", "IP=2.2.2.2"}, {{SlotIp, "2.2.2.2"}}},
        {"non-ASCII value", {wxString::FromUTF8("NAME=Bür\xC3\xB6 \xE2\x82\xAC")},
         {{SlotName, wxString::FromUTF8("Bür\xC3\xB6 \xE2\x82\xAC")}}},
        {"quotes and spaces are part of the value", {"IP=1.2.3.4", "DNS=\"9.9.9.9 x"},
         {{SlotIp, "1.2.3.4"}, {SlotDns, "\"9.9.9.9 x"}}},
    };
    for (const TxtCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        RecordSlots slots;
        // Items are split at the first '='. An item without one, an unknown key or a key in
        // another case is skipped. A repeated key keeps its last value. The value is taken as
        // written, quotes and spaces included; only the MAC is rewritten, from 02-10-20-11-22-33
        // to 02:10:20:11:22:33.
        RecordParser::ParseTxtItems(c.items, slots);
        ExpectSlots(slots, c.slots);
    }
}

TEST(RecordParser, LookReplyCases)
{
    const ParseCase cases[] = {
        {"a complete answer",
         "CONF/00-11-22-33-44-55/false/192.168.1.9/255.255.255.0/192.168.1.1/192.168.1.1/0.0.0.0",
         {{SlotMac, "00:11:22:33:44:55"}, {SlotDhcp, "false"}, {SlotIp, "192.168.1.9"},
          {SlotMask, "255.255.255.0"}, {SlotGateway, "192.168.1.1"}, {SlotDns, "192.168.1.1"},
          {SlotWins, "0.0.0.0"}}},
        {"fields after the eighth are ignored",
         "CONF/00:11:22:33:44:55/true/1.1.1.1/2.2.2.2/3.3.3.3/4.4.4.4/5.5.5.5/extra/more",
         {{SlotMac, "00:11:22:33:44:55"}, {SlotDhcp, "true"}, {SlotIp, "1.1.1.1"}, {SlotMask, "2.2.2.2"},
          {SlotGateway, "3.3.3.3"}, {SlotDns, "4.4.4.4"}, {SlotWins, "5.5.5.5"}}},
        {"missing fields stay empty", "CONF/00:11:22:33:44:55/true", {{SlotMac, "00:11:22:33:44:55"}, {SlotDhcp, "true"}}},
        {"an empty field in the middle", "CONF/m//1.2.3.4", {{SlotMac, "m"}, {SlotIp, "1.2.3.4"}}},
        {"no separator at all", "CONF", {}},
        {"empty text", "", {}},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        RecordSlots slots;
        // The first field, CONF, is not stored. The next seven go, in order, to MAC, DHCP, IP,
        // mask, gateway, DNS and WINS. Further fields are dropped, and missing or empty ones leave
        // their slot empty. Only a MAC in the 00-11-22-… form is rewritten; "m" stays as it is.
        RecordParser::ParseLookReply(c.text, slots);
        ExpectSlots(slots, c.slots);
    }
}
