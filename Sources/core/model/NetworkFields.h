#pragma once

#include <wx/string.h>

class VelDevice;

// The address fields of the Network page, by the window ids of their
// controls.
enum AddressField
{
    IpField = 0,
    MaskField = 1,
    GatewayField = 2,
    DnsField = 3,
    WinsField = 4,
};

constexpr int AddressFieldCount = 5;

// How a device gets its address: by DHCP, or the five addresses.
struct NetworkFields
{
    bool dhcp = false;
    wxString ip;
    wxString mask;
    wxString gateway;
    wxString dns;
    wxString wins;

    // What the device reported.
    static NetworkFields Reported(const VelDevice& device);

    // The text of one field; empty for an id that is no AddressField.
    wxString Field(int id) const;
    void SetField(int id, const wxString& text);

    // Whether these settings would change the device's: another DHCP
    // choice, or (both manual) any address text that differs. Addresses
    // typed while DHCP stays chosen change nothing.
    bool Modifies(const NetworkFields& reported) const;
};
