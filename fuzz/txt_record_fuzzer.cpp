// The TXT record path: Avahi string list -> GenericAvahi::TxtItems -> UTF-8
// decoding -> RecordParser::ParseTxtItems -> AnnouncedDevice. Input: first
// byte = item separator, the rest = the items (any bytes, NUL included).
#include "core/base/AddressText.h"
#include "core/base/MacAddress.h"
#include "core/model/AnnouncedDevice.h"
#include "core/model/RecordParser.h"
#include "core/discovery/GenericAvahi.h"
#include "core/base/Utf8Text.h"

#include <avahi-common/strlst.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Items(const uint8_t* data, size_t size)
{
    std::vector<std::string> items;
    if (size == 0)
        return items;
    const char separator = static_cast<char>(data[0]);
    std::string item;
    for (size_t i = 1; i < size; ++i)
    {
        if (static_cast<char>(data[i]) == separator)
        {
            items.push_back(item);
            item.clear();
        }
        else
            item += static_cast<char>(data[i]);
    }
    items.push_back(item);
    return items;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// What the parser must find for `item`, read independently of the text.
void Expect(const std::string& item, RecordSlots& expected)
{
    static const struct
    {
        const char* key;
        RecordSlot slot;
    } keys[] = {{"NAME", SlotName}, {"VERSION", SlotVersion}, {"TYPE", SlotType}, {"WINS", SlotWins},
                {"DNS", SlotDns},   {"GTWY", SlotGateway},    {"MASK", SlotMask}, {"IP", SlotIp},
                {"DHCP", SlotDhcp}, {"MAC", SlotMac}};
    const wxString decoded = Utf8Text::Decode(item.data(), item.size());
    // An item without "=" is all key, with an empty value.
    const wxString key = decoded.BeforeFirst('=');
    for (const auto& known : keys)
    {
        if (key == known.key)
        {
            const wxString value = decoded.AfterFirst('=');
            expected[known.slot] = known.slot == SlotMac ? MacAddress::Normalised(value) : value;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> items = Items(data, size);
    if (items.size() > 64)
        return 0;
    AvahiStringList* list = nullptr;
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        list = avahi_string_list_add_arbitrary(list, reinterpret_cast<const uint8_t*>(item->data()), item->size());

    const std::vector<std::string> read = GenericAvahi::TxtItems(list);
    avahi_string_list_free(list);
    Check(read.size() == items.size());
    std::vector<wxString> decoded;
    for (const std::string& item : read)
    {
        Check(item.find('\0') == std::string::npos);
        decoded.push_back(wxString::FromUTF8(item.data(), item.size()));
        Check(item.empty() == decoded.back().empty()); // valid UTF-8 throughout
    }

    RecordSlots slots;
    RecordParser::ParseTxtItems(decoded, slots);
    RecordSlots expected;
    for (const std::string& item : items)
        Expect(item, expected);
    Check(slots == expected);

    // Whatever came in, a record that is made can name a device safely.
    const std::optional<AnnouncedDevice> record = AnnouncedDevice::FromTxtItems(decoded);
    if (record)
        Check(MacAddress::Parse(record->mac) && MacAddress::Normalised(record->mac) == record->mac && AddressText::IsIPv4(record->network.ip));
    return 0;
}
