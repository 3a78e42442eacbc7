/*
 * Tests whether a host takes a TCP connection, without blocking longer than the limit. Contact
 * parses the address, opens a non-blocking socket and starts a connect. An immediate result goes
 * through ReplyOf, while EINPROGRESS goes to Connected, which polls for writability and reads the
 * socket's pending error. Once the socket is open, it is closed on every path.
 */
#include "core/base/AddressProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace
{
// 0 counts as accepted and ECONNREFUSED as refused; any other error, such as unreachable or timed
// out, counts as silent.
AddressProbe::Reply ReplyOf(int error)
{
    if (error == 0)
        return AddressProbe::Reply::Accepted;
    return error == ECONNREFUSED ? AddressProbe::Reply::Refused : AddressProbe::Reply::Silent;
}

// Waits for the connection under way, the limit counted from the start
// whatever interrupts the wait.
AddressProbe::Reply Connected(int socket, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so a wait interrupted at 1500 ms of 2000 polls for only the
    // remaining 500 ms.
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return AddressProbe::Reply::Silent;
        pollfd watched{socket, POLLOUT, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // 0 means the time ran out; any poll error other than EINTR also counts as silence.
        if (ready <= 0)
            return AddressProbe::Reply::Silent;
        int error = 0;
        socklen_t size = sizeof error;
        // SO_ERROR holds the outcome of the connect that was under way.
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            return AddressProbe::Reply::Silent;
        return ReplyOf(error);
    }
}
} // namespace

bool AddressProbe::Answers(const std::string& ip, int port, std::chrono::milliseconds limit)
{
    return Contact(ip, port, limit) == Reply::Accepted;
}

AddressProbe::Reply AddressProbe::Contact(const std::string& ip, int port, std::chrono::milliseconds limit)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Host names and IPv6 text fail here, with no lookup.
    if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1)
        return Reply::Silent;
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return Reply::Silent;
    Reply reply = Reply::Accepted;
    // A connect that completes at once leaves the reply as Accepted.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        reply = errno == EINPROGRESS ? Connected(socket, limit) : ReplyOf(errno);
    close(socket);
    return reply;
}
