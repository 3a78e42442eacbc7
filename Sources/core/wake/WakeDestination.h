#pragma once

#include "core/base/UdpBroadcast.h"
#include "core/wake/MagicPacket.h"

#include <string>

// Where the magic packet goes: the whole network, on the protocol's port.
struct WakeDestination
{
    std::string address = UdpBroadcast::Everyone;
    unsigned short port = MagicPacket::Port;
};
