#pragma once

#include "core/model/NetworkSettings.h"
#include "core/model/RecordParser.h"

#include <wx/string.h>

#include <optional>
#include <vector>

// What a device says of itself when it announces itself: the items of its
// DNS-SD TXT record, or its answer to a LOOK request. Read and checked once,
// where the announcement comes in; from there on events carry it as a value.
struct AnnouncedDevice
{
    wxString mac; // six hexadecimal pairs joined by ":"
    wxString model;
    wxString version;
    NetworkSettings network;

    // The TXT record's items ("KEY=value", decoded); DHCP is "true" or
    // "yes".
    static std::optional<AnnouncedDevice> FromTxtItems(const std::vector<wxString>& items);
    // A LOOK answer "CONF/MAC/DHCP/IP/MASK/GATEWAY/DNS/WINS"; DHCP is the word
    // "true" only. Fields after the seventh are ignored.
    static std::optional<AnnouncedDevice> FromLookAnswer(const wxString& answer);

    // Nothing when the MAC address is not six hexadecimal pairs (with ":"
    // or "-") or the IP address is not dotted-decimal IPv4; see
    // NetworkSettings::CheckAnnounced for the other addresses.
    static std::optional<AnnouncedDevice> FromSlots(const RecordSlots& slots, bool dhcp);
};
