#pragma once

#include <cstddef>

// One UDP datagram to every host of the local network (255.255.255.255),
// from a socket of its own that is closed again at once.
class UdpBroadcast
{
public:
    enum class Outcome
    {
        Sent,
        NoSocket,       // the system gave no socket
        OptionsRefused, // SO_BROADCAST or SO_REUSEADDR could not be set
        SendFailed,     // the datagram did not go out whole
    };

    static Outcome Send(const void* bytes, size_t size, unsigned short port);
};
