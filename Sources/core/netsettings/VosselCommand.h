#pragma once

#include "core/model/NetworkSettings.h"

#include <wx/string.h>

#include <string>

// What the configuration command tells a device.
struct ConfigurationCommand
{
    wxString mac;
    wxString password; // the device's administration password
    NetworkSettings network;
};

// The Vossel configuration command: "CONF/MAC/DHCP/PASSWORD/IP/MASK/GATEWAY/
// DNS/WINS" in UTF-8, broadcast to the Vossel request port.
class VosselCommand
{
public:
    // The largest datagram the protocol carries (the receiving side reads at
    // most this many bytes).
    static constexpr size_t MaxLength = 1024;

    // The datagram's bytes; false (and `datagram` left empty) when the
    // command would not fit in MaxLength bytes, when the MAC address is not
    // six ":"-separated hexadecimal pairs, when an address field holds a "/"
    // (it would shift the fields the device reads) or when any field holds a
    // NUL character.
    static bool Build(const ConfigurationCommand& command, std::string& datagram);

    // Builds the command and broadcasts it once to the request port;
    // false when it was not sent (it could not be built, or the socket
    // refused). The password's bytes are wiped from the buffers used here.
    static bool Send(const ConfigurationCommand& command);
};
