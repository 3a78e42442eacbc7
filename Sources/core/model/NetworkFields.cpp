/*
 * Holds the Network page's DHCP choice and five address texts. Reported copies them from a device,
 * Field and SetField reach one text by its AddressField id through Member, and Modifies compares
 * them against reported settings. An unknown id reads as empty, and a write to one is dropped.
 */
#include "core/model/NetworkFields.h"

#include "core/model/VelDevice.h"

namespace
{
// The member that holds a field; null for an unknown id.
template <typename Fields> auto Member(Fields& fields, int id) -> decltype(&fields.ip)
{
    // Returns a pointer into `fields`, so Field reads through it and SetField writes through it;
    // the pointer is const whenever `Fields` is.
    switch (id)
    {
    case IpField: return &fields.ip;
    case MaskField: return &fields.mask;
    case GatewayField: return &fields.gateway;
    case DnsField: return &fields.dns;
    case WinsField: return &fields.wins;
    default: return nullptr;
    }
}
} // namespace

NetworkFields NetworkFields::Reported(const VelDevice& device)
{
    NetworkFields fields;
    fields.dhcp = device.DHCP;
    fields.ip = device.IpAddress;
    fields.mask = device.Netmask;
    fields.gateway = device.Gateway;
    fields.dns = device.DNS;
    fields.wins = device.WINS;
    return fields;
}

wxString NetworkFields::Field(int id) const
{
    const wxString* field = Member(*this, id);
    return field ? *field : wxString();
}

void NetworkFields::SetField(int id, const wxString& text)
{
    if (wxString* field = Member(*this, id))
        *field = text;
}

bool NetworkFields::Modifies(const NetworkFields& reported) const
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
