/*
 * Fills RecordSlots from a device's TXT items or LOOK answer by mapping each key or position to a
 * slot. MAC values are normalised and the others are stored as they came; a slot that nothing maps
 * to keeps its previous text.
 */
#include "core/model/RecordParser.h"

#include "core/base/MacAddress.h"

namespace
{
struct TxtKey
{
    const wchar_t* key;
    RecordSlot slot;
};

const TxtKey txtKeys[] = {
    {L"NAME", SlotName}, {L"VERSION", SlotVersion}, {L"TYPE", SlotType},
    {L"WINS", SlotWins}, {L"DNS", SlotDns},         {L"GTWY", SlotGateway},
    {L"MASK", SlotMask}, {L"IP", SlotIp},           {L"DHCP", SlotDhcp},
    {L"MAC", SlotMac},
};

// The fields of a LOOK answer after the leading word, in order.
const RecordSlot lookSlots[] = {SlotMac, SlotDhcp, SlotIp, SlotMask, SlotGateway, SlotDns, SlotWins};

void StoreTxtItem(const wxString& item, RecordSlots& slots)
{
    const wxString key = item.BeforeFirst('=');
    const wxString value = item.Find('=') == wxNOT_FOUND ? wxString() : item.AfterFirst('=');
    for (const TxtKey& known : txtKeys)
    {
        // Keys match case-sensitively. An unknown key is ignored, and a repeated key overwrites
        // the earlier value.
        if (key == known.key)
        {
            slots[known.slot] = known.slot == SlotMac ? MacAddress::Normalised(value) : value;
            return;
        }
    }
}
} // namespace

void RecordParser::ParseTxtItems(const std::vector<wxString>& items, RecordSlots& slots)
{
    for (const wxString& item : items)
        StoreTxtItem(item, slots);
}

void RecordParser::ParseLookReply(const wxString& text, RecordSlots& slots)
{
    wxString rest = text.AfterFirst('/');
    for (size_t field = 0; !rest.empty(); ++field)
    {
        if (field < WXSIZEOF(lookSlots))
        {
            const RecordSlot slot = lookSlots[field];
            const wxString value = rest.BeforeFirst('/');
            slots[slot] = slot == SlotMac ? MacAddress::Normalised(value) : value;
        }
        rest = rest.AfterFirst('/');
    }
}
