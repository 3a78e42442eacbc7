// A LOOK answer as the receiver hands it over: UTF-8 decoding, then
// VelLOOKDevice::FromAnswer, and the copy that LegacyDeviceFound carries.
#include "core/model/RecordParser.h"
#include "core/base/AddressText.h"
#include "core/base/MacAddress.h"
#include "core/base/Utf8Text.h"
#include "core/discovery/VelLOOKDevice.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool EmptyOrAddress(const wxString& text)
{
    return text.empty() || AddressText::IsIPv4(text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString answer = Utf8Text::Decode(reinterpret_cast<const char*>(data), size);
    RecordSlots slots;
    RecordParser::ParseLookReply(answer, slots);

    const auto device = VelLOOKDevice::FromAnswer(answer, "192.0.2.1");
    if (!device)
        return 0;
    // Whatever came in, the record can name a device safely, and names it
    // where the answer came from.
    Check(MacAddress::Parse(device->Record.mac) && MacAddress::Normalised(device->Record.mac) == device->Record.mac);
    Check(device->Record.network.ip == "192.0.2.1");
    Check(AddressText::IsIPv4(device->AnsweredIp));
    Check(device->Name == device->Record.network.ip);
    for (int id = MaskField; id < AddressFieldCount; ++id)
        Check(EmptyOrAddress(device->Record.network.Field(id)));

    const auto copy = VelLOOKDevice::FromEvent(device->FoundEvent());
    Check(copy.has_value());
    Check(copy->Record.mac == device->Record.mac && copy->Name == device->Name &&
          copy->Record.network.dhcp == device->Record.network.dhcp);
    for (int id = 0; id < AddressFieldCount; ++id)
        Check(copy->Record.network.Field(id) == device->Record.network.Field(id));
    return 0;
}
