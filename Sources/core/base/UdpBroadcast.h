#pragma once

#include <cstddef>

// One UDP datagram to every host of the local network (255.255.255.255, or
// another IPv4 address given as dotted text), from a socket of its own,
// allowed to broadcast, that is closed again at once.
class UdpBroadcast
{
public:
    static constexpr const char* Everyone = "255.255.255.255";

    enum class Outcome
    {
        Sent,
        NoSocket,       // the system gave no socket
        OptionsRefused, // SO_BROADCAST or SO_REUSEADDR could not be set
        SendFailed,     // the datagram did not go out whole
        BadAddress,     // the destination is not a dotted IPv4 address
    };

    static Outcome Send(const void* bytes, size_t size, unsigned short port, const char* destination = Everyone);
};
