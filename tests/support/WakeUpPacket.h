#pragma once

#include <string>

// The bytes a Wake-on-LAN magic packet for `mac` (six raw bytes) must hold:
// 6 bytes 0xFF, the address 16 times, zeros up to 256 bytes.
inline std::string WakeUpPacket(const std::string& mac)
{
    std::string packet(6, '\xFF');
    for (int copy = 0; copy < 16; ++copy)
        packet += mac;
    packet.append(154, '\0');
    return packet;
}
