#pragma once

#include "core/base/IPAddressRules.h"

#include <wx/string.h>

#include <vector>

// The address fields of a device's network settings, in the order the
// configuration command and the Network page list them; the page's entries
// have these window ids.
enum AddressField
{
    IpField = 0,
    MaskField = 1,
    GatewayField = 2,
    DnsField = 3,
    WinsField = 4,
};

constexpr int AddressFieldCount = 5;

// How a device gets its address: by DHCP, or the five addresses. One value
// type for what a device announced, what its record holds, what the Network
// page shows and keeps as pending edits, and what the configuration command
// sends.
struct NetworkSettings
{
    bool dhcp = false;
    wxString ip;
    wxString mask;
    wxString gateway;
    wxString dns;
    wxString wins;

    // The same choice and the same five texts (Modifies says whether a
    // device would see a change).
    bool operator==(const NetworkSettings& other) const;
    bool operator!=(const NetworkSettings& other) const { return !(*this == other); }

    // The text of one field; empty for an id that is no AddressField.
    wxString Field(int id) const;
    void SetField(int id, const wxString& text);

    // Whether these settings would change the device's: another DHCP
    // choice, or (both manual) any address text that differs. Addresses
    // typed while DHCP stays chosen change nothing.
    bool Modifies(const NetworkSettings& reported) const;

    // How a complete address in the field `id` is judged: the IP address
    // is a host's, the mask a contiguous mask, the others any address.
    static IPAddressRules::Check CheckOf(int id);

    // What Apply checks before anything is sent: the ids of the fields it
    // refuses, in order; the texts it accepts are rewritten in canonical
    // form. Manual settings need an IP address and a mask, and every
    // address given must pass its field's check. With DHCP chosen nothing
    // is refused: the device takes its addresses from DHCP, and the page's
    // fields cannot be edited then.
    std::vector<int> RefusedFields();

    // What a device announced of itself, checked once where announcements
    // come in: false when the IP address is not dotted-decimal IPv4 (it
    // names the device, a folder and a URL host); the other addresses that
    // are not dotted-decimal IPv4 are emptied. Every address is kept in
    // canonical form (AddressText::CanonicalIPv4), so that the address shown
    // is the one contacted.
    bool CheckAnnounced();
};
