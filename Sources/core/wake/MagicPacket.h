#pragma once

#include <array>
#include <cstddef>
#include <string>

// The Wake-on-LAN magic packet: 6 bytes 0xFF, the device's MAC address 16
// times, then zeros up to 256 bytes, sent once to UDP port 7.
class MagicPacket
{
public:
    static constexpr size_t Size = 256;
    static constexpr unsigned short Port = 7;
    using Payload = std::array<unsigned char, Size>;

    // The payload for a MAC text of exactly 17 characters: six pairs of
    // hexadecimal digits (either case) at 0, 3, ..., 15, separated by any
    // character. False (and `payload` untouched) for any other text.
    static bool Build(const std::string& mac, Payload& payload);

    // Broadcasts the packet for `mac` once to `destination` (dotted IPv4
    // text), `port`; true when the datagram was handed to the network.
    static bool SendMagicPacket(const std::string& mac, const std::string& destination, unsigned short port = Port);
};
