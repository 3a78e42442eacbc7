/*
 * Gives NetworkSettings access to its five addresses by id, through a table of member pointers
 * indexed by AddressField. On that it builds the check run before an apply (RefusedFields) and the
 * check run on an announcement (CheckAnnounced). Modifies ignores the address texts while both
 * sides use DHCP, whereas operator== compares everything.
 */
#include "core/model/NetworkSettings.h"

#include "core/base/AddressText.h"

#include <iterator>

namespace
{
// The member that holds each AddressField, in the fields' order.
wxString NetworkSettings::* const AddressMembers[] = {
    &NetworkSettings::ip, &NetworkSettings::mask, &NetworkSettings::gateway, &NetworkSettings::dns,
    &NetworkSettings::wins,
};
// The table is indexed directly by id, so changing AddressFieldCount without a matching member
// here fails to compile.
static_assert(std::size(AddressMembers) == AddressFieldCount, "one member for every AddressField");

bool IsAddressField(int id)
{
    return id >= 0 && id < AddressFieldCount;
}
} // namespace

wxString NetworkSettings::Field(int id) const
{
    return IsAddressField(id) ? this->*AddressMembers[id] : wxString();
}

void NetworkSettings::SetField(int id, const wxString& text)
{
    if (IsAddressField(id))
        this->*AddressMembers[id] = text;
}

bool NetworkSettings::operator==(const NetworkSettings& other) const
{
    return dhcp == other.dhcp && ip == other.ip && mask == other.mask && gateway == other.gateway &&
           dns == other.dns && wins == other.wins;
}

bool NetworkSettings::Modifies(const NetworkSettings& reported) const
{
    if (dhcp != reported.dhcp)
        return true;
    if (dhcp)
        return false;
    for (int id = 0; id < AddressFieldCount; ++id)
    {
        if (Field(id) != reported.Field(id))
            return true;
    }
    return false;
}

IPAddressRules::Check NetworkSettings::CheckOf(int id)
{
    switch (id)
    {
    case IpField: return IPAddressRules::Check::Host;
    case MaskField: return IPAddressRules::Check::Mask;
    default: return IPAddressRules::Check::Complete;
    }
}

std::vector<int> NetworkSettings::RefusedFields()
{
    std::vector<int> refused;
    if (dhcp)
        return refused;
    for (int id = 0; id < AddressFieldCount; ++id)
    {
        wxString text = Field(id);
        const bool required = id == IpField || id == MaskField;
        // An empty field is refused only for the IP address and the mask; the other three may stay
        // empty. A non-empty text is judged by its field's check, so a mask text is judged by
        // Check::Mask.
        if (text.empty() ? required : IPAddressRules::IsInvalid(text, CheckOf(id)))
            refused.push_back(id);
        else
            SetField(id, text);
    }
    return refused;
}

bool NetworkSettings::CheckAnnounced()
{
    for (int id = 0; id < AddressFieldCount; ++id)
        SetField(id, AddressText::CanonicalIPv4(Field(id)));
    // Every field is replaced by its CanonicalIPv4 form before the test, so the result depends
    // only on the canonical IP address being non-empty.
    return !ip.empty();
}
