// A LOOK answer as the receiver hands it over: UTF-8 decoding, then
// VelLOOKDevice::FromAnswer, and the copy that LegacyDeviceFound carries.
#include "core/model/RecordParser.h"
#include "core/base/AddressText.h"
#include "core/base/Utf8Text.h"
#include "discovery/VelLOOKDevice.h"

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

    const auto device = VelLOOKDevice::FromAnswer(answer);
    if (!device)
        return 0;
    // Whatever came in, the record can name a device safely.
    Check(AddressText::IsMac(device->MAC));
    Check(AddressText::IsIPv4(device->IP));
    Check(device->Name == device->IP);
    Check(EmptyOrAddress(device->Mask) && EmptyOrAddress(device->Gateway) && EmptyOrAddress(device->DNS) &&
          EmptyOrAddress(device->WINS));

    const auto copy = VelLOOKDevice::FromEvent(device->FoundEvent());
    Check(copy.has_value());
    Check(copy->MAC == device->MAC && copy->IP == device->IP && copy->Name == device->Name &&
          copy->DHCP == device->DHCP && copy->Mask == device->Mask && copy->Gateway == device->Gateway &&
          copy->DNS == device->DNS && copy->WINS == device->WINS);
    return 0;
}
