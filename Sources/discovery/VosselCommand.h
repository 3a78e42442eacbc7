#pragma once

#include <wx/string.h>

#include <string>

// What the configuration command tells a legacy device.
struct NetworkSettings
{
    wxString mac;
    bool dhcp = false;
    wxString password; // the device's administration password
    wxString ip;
    wxString mask;
    wxString gateway;
    wxString dns;
    wxString wins;
};

// The Vossel configuration command: "CONF/MAC/DHCP/PASSWORD/IP/MASK/GATEWAY/
// DNS/WINS", broadcast to UDP port 4445.
class VosselCommand
{
public:
    static constexpr size_t MaxLength = 1024;

    // The datagram's bytes; false (and nothing built) when the command would
    // not fit in MaxLength bytes.
    static bool Build(const NetworkSettings& settings, std::string& datagram);

    // Builds the command and broadcasts it once; false when it was not sent
    // (too long, or the socket refused).
    static bool Send(const NetworkSettings& settings);
};
