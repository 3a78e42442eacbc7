/*
 * Sends one UDP datagram to an IPv4 address, by default the broadcast address. The destination is
 * parsed before any socket exists, so a bad address costs nothing. A close-on-exec datagram socket
 * is then opened and given SO_BROADCAST and SO_REUSEADDR, the datagram is sent, and the socket is
 * closed on every path after it opened.
 */
#include "core/base/UdpBroadcast.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
bool AllowBroadcast(int fd)
{
    const int on = 1;
    return setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 &&
           setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
}

bool SendAll(int fd, const void* bytes, size_t size, const sockaddr_in& to)
{
    // A partial send counts as a failure just like an error return.
    return sendto(fd, bytes, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(size);
}
} // namespace

UdpBroadcast::Outcome UdpBroadcast::Send(const void* bytes, size_t size, unsigned short port,
                                         const char* destination)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (inet_pton(AF_INET, destination, &to.sin_addr) != 1)
        return Outcome::BadAddress;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Outcome::NoSocket;
    Outcome outcome = Outcome::Sent;
    if (!AllowBroadcast(fd))
        outcome = Outcome::OptionsRefused;
    else if (!SendAll(fd, bytes, size, to))
        outcome = Outcome::SendFailed;
    close(fd);
    return outcome;
}
